#pragma once
// Files replaced whole or not at all: a crash at any moment leaves the old file or the new one.
// The settings file and the replays are saved so.
#include "core/result.h"
#include <filesystem>
#include <string>

namespace gyre {

/// Writes data beside the file a path leads to (through any symbolic links, so a link stays a
/// link), flushes it to disk and renames it over that file, which keeps its permissions; false,
/// with the reason in `why`, when any of it failed (the file is then as it was, and nothing
/// is left beside it).
bool atomic_write(const std::filesystem::path& file, const std::string& data, std::string& why);

/// The file a path leads to through any symbolic links; a link that points nowhere yet is
/// followed too.
result<std::filesystem::path> link_target(const std::filesystem::path& p);

/// Removes the temporary files that atomic writes of `target` killed halfway left beside it:
/// those whose writer is gone. One whose writer still runs is another copy of the game saving
/// right now.
void remove_leftovers(const std::filesystem::path& target);

} // namespace gyre
