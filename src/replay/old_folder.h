#pragma once
// Bringing over what earlier versions kept in SDL's per-user folder, which doubled the game's
// name (~/.local/share/gyre/gyre), into the folders the game keeps it in now: done at a start,
// it loses nothing and lowers no record.
//
// Each file goes to the same place under the data folder, and history.csv to the state
// folder. Where the new folder has the file already:
// - gamedata.ini: the two are merged. The higher record wins; every other key keeps the value
//   of the file changed last, and a key only one of them has is kept;
// - history.csv: the runs of both, each once, in the order they ended;
// - replays/best.gyre-replay: the replay of the higher score (the newer one of equal scores);
// - any other file: the newer one.
// A file that loses stays in the old folder, which is removed once empty. An old folder that
// cannot be changed has its files copied over instead, and is left as it was.
#include <filesystem>
#include <string>
#include <vector>

namespace gyre {

/// What a move did, for the player to read.
struct old_folder_report {
    bool moved = false;             ///< some file came over, or was merged, this time
    std::vector<std::string> lines; ///< what to say: one line each, without an end of line
};

/// Brings the files of `old` over into `data`, and its history into `state`. A second call
/// finds nothing left to bring and says nothing (unless a file there cannot be read).
old_folder_report move_old_folder(const std::filesystem::path& old,
                                  const std::filesystem::path& data,
                                  const std::filesystem::path& state);

} // namespace gyre
