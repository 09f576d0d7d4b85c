#pragma once
// Each pack's record apart: the built-in game's stays `hiscore` in [general], any other
// pack's is kept under [records] by the pack's id.
#include "core/ports.h"
#include <memory>
#include <string>

namespace gyre {

/// The settings section of the records of packs other than the built-in game.
inline constexpr const char* records_section = "records";

/// A storage that keeps the record of pack `id` in its own place and passes every other
/// key through to the storage it wraps; for the built-in pack, `gyre`, it changes nothing.
class pack_records final : public storage_port {
  public:
    /// Wraps `inner` for the pack of this id.
    pack_records(std::unique_ptr<storage_port> inner, std::string id);

    std::optional<double> read(std::string_view section, std::string_view key) override;
    bool write(std::string_view section, std::string_view key, double value) override;
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override;
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;
    std::string place_of(std::string_view section, std::string_view key) override;
    /// The storage it wraps.
    storage_port& inner() { return *inner_; }

  private:
    std::unique_ptr<storage_port> inner_;
    std::string id_;
    bool own_record(std::string_view section, std::string_view key) const;
};

/// The settings under a pack's records: `s` itself unless it is a pack's records.
storage_port& unwrapped(storage_port& s);

/// `inner` as it is for the built-in pack (an empty id or `gyre`), else wrapped so the
/// record is the pack's own.
std::unique_ptr<storage_port> records_of(std::string_view pack_id,
                                         std::unique_ptr<storage_port> inner);

} // namespace gyre
