#pragma once
// The settings a watched replay's world reads and writes: never the player's own file.
#include "core/ports.h"
#include "replay/replay.h"
#include <map>
#include <string>
#include <vector>

namespace gyre {

/// Holds what the recorded world read first, then whatever the watched world writes, in memory.
/// A setting the replay does not hold is read from `fallback` (read, never written), if given.
class replay_storage final : public storage_port {
  public:
    /// Storage that starts from these notes.
    explicit replay_storage(std::vector<stored_value> notes, storage_port* fallback = nullptr)
        : values_(std::move(notes)), fallback_(fallback) {}
    std::optional<double> read(std::string_view section, std::string_view key) override;
    bool write(std::string_view section, std::string_view key, double value) override;
    /// Texts are the session's (options, controls), which a replay has none of: what the
    /// watched world writes, else the fallback's.
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override;
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;

  private:
    stored_value* find(std::string_view section, std::string_view key);

    std::vector<stored_value> values_;
    std::map<std::string, std::string> texts_; // "section/key" to what was written
    storage_port* fallback_;
};

} // namespace gyre
