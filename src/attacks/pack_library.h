#pragma once
// The packs a player keeps in the data folder's packs/: each one's name, author, attacks,
// what the survival check said of it and the record in it, as the Packs page lists them.
#include "attacks/pack.h"
#include "core/ports.h"
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// The file name ending of a pack.
inline constexpr const char* pack_file_ending = ".gyre-pack";

/// Where a pack stands with the survival check.
enum class pack_state : std::uint8_t {
    unchecked,  ///< no verdict kept for its content yet
    checking,   ///< being checked now
    passed,     ///< proven survivable: it plays
    failed,     ///< an attack or a sequence has no path
    unreadable, ///< the file does not read
};

/// One pack of the folder.
struct pack_entry {
    std::filesystem::path file;               ///< where it is
    std::string name;                         ///< its name, or the file's when it does not read
    std::string author;                       ///< its author
    std::string id;                           ///< its id, as records and replays name it
    std::size_t attacks = 0;                  ///< attacks a run can draw or practise
    pack_state state = pack_state::unchecked; ///< where it stands with the check
    double progress = 0;                      ///< while checking, from 0 to 1
    std::string reason;               ///< failed: the first reason; unreadable: the first error
    std::optional<double> record;     ///< the longest run in it, in seconds, if any
    std::shared_ptr<const pack> read; ///< the pack itself, when it reads
};

/// The packs of a folder, ordered by file name; a missing folder holds none.
struct pack_listing {
    std::vector<pack_entry> packs; ///< one for each `*.gyre-pack` file
    std::string problem;           ///< why the folder could not be listed, if it could not
};

/// Reads every pack of `folder`, their kept verdicts and, through `records`, each pack's record
/// (the settings' [records] by pack id). A file that does not read, or is larger than a pack
/// may be, is listed with its first error.
pack_listing list_packs(const std::filesystem::path& folder, storage_port& records);

/// One pack file as the listing gives it.
pack_entry read_pack_entry(const std::filesystem::path& file, const std::filesystem::path& verdicts,
                           storage_port& records);

/// The built-in game as the Packs page's first line: always passed, its record `hiscore`.
pack_entry builtin_entry(storage_port& settings);

/// How the page words a state: "passed", "checking 40%", "failed: REASON".
std::string state_text(const pack_entry& e);

} // namespace gyre
