#pragma once
// Files replaced whole or not at all: a crash at any moment leaves the old file or the new one.
// The settings file and the replays are saved so.
#include "core/result.h"
#include <filesystem>
#include <string>
#include <string_view>

namespace gyre {

/// Writes data beside the file a path leads to (through any symbolic links, so a link stays a
/// link), flushes it to disk and renames it over that file, which keeps its permissions; the
/// reason when any of it failed (the file is then as it was, and nothing is left beside it).
/// What the path leads to must be a regular file or nothing yet: a device, a pipe or a folder
/// is never replaced.
result<void> atomic_write(const std::filesystem::path& file, const std::string& data);

/// How a file that the player names for the game to write is written.
enum class output_way : unsigned char {
    replaced, ///< beside it under a temporary name, then renamed over it once complete
    streamed  ///< straight into it, as a pipe or a device takes what it is given
};

/// How `file` is written: replaced when it is a regular file or there is none yet (a symbolic
/// link there is replaced by the file, never followed), streamed when it is or leads to a pipe
/// or a character device (/dev/stdout, /dev/null, a terminal); a folder, a block device or a
/// socket fails with the reason ("is a folder, not a file").
result<output_way> output_way_of(const std::filesystem::path& file);

/// A new file at `tmp`, open for writing with `mode` under the umask, made exclusively and
/// never through a link: whatever stands at that name already (a leftover, a planted link) is
/// taken away first, and should something be put there again meanwhile, the make fails. Its
/// descriptor, or the reason.
result<int> create_temporary(const std::filesystem::path& tmp, unsigned mode);

/// Writes all of `data` to the descriptor, again where a signal cut a write short: 0, or the
/// errno of the write that failed.
int write_all(int fd, std::string_view data);

/// The file a path leads to through any symbolic links; a link that points nowhere yet is
/// followed too.
result<std::filesystem::path> link_target(const std::filesystem::path& p);

/// Removes the temporary files that atomic writes of `target` killed halfway left beside it:
/// those whose writer is gone. One whose writer still runs is another copy of the game saving
/// right now.
void remove_leftovers(const std::filesystem::path& target);

} // namespace gyre
