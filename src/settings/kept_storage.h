#pragma once
// Settings that read through to another storage and keep their own writes in memory, so the
// other is never written: for copies of the game that must not touch the player's file. Like
// the file, it holds one text a key, and a number is kept as the file would write it.
#include "core/ports.h"
#include <map>
#include <string>

namespace gyre {

/// Reads what it wrote itself, else what `from` holds; writes only to itself.
class kept_storage final : public storage_port {
  public:
    /// Reads through to `from`, which must outlive it.
    explicit kept_storage(storage_port& from) : from_(from) {}
    std::optional<double> read(std::string_view section, std::string_view key) override;
    bool write(std::string_view section, std::string_view key, double value) override;
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override;
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;

  private:
    storage_port& from_;
    std::map<std::string, std::string> kept_; // "section/key" to its text
};

} // namespace gyre
