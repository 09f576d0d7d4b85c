#pragma once
// Files only their owner may read: the player's token lies in one. Made with owner-only
// permissions from their first byte, replaced whole (a crash leaves the old file or the new
// one), never written or read through a link someone planted.
#include "core/result.h"
#include <cstddef>
#include <filesystem>
#include <string>

namespace gyre::net {

/// Replaces `file` with `data`, made 0600 beside it, flushed to disk and renamed over it; a
/// symbolic link standing there is replaced, never followed.
result<void> write_private_file(const std::filesystem::path& file, const std::string& data);

/// What a private file holds, at most `largest` bytes; nothing when there is no file. A link,
/// a folder, a device or a file of another owner fails with the reason; a file others could
/// read is made private first, and `widened` says it was.
result<std::optional<std::string>> read_private_file(const std::filesystem::path& file,
                                                     std::size_t largest, bool& widened);

/// Replaces `file` with `data` as write_private_file does, keeping the usual permissions
/// (0644 under the umask): for what holds no secret.
result<void> write_whole_file(const std::filesystem::path& file, const std::string& data);

} // namespace gyre::net
