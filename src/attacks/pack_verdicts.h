#pragma once
// What the survival check said of each pack, kept by the pack's content hash in the data
// folder's packs/verdicts, so a pack is searched once and not at every launch.
#include "core/result.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gyre {

/// One kept verdict: passed, or failed with its first reason.
struct kept_verdict {
    bool passed = false; ///< every attack and sequence survivable
    std::string reason;  ///< when failed: the first line naming what has no path
};

/// The packs folder of a data folder: where players put their packs.
std::filesystem::path packs_folder(const std::filesystem::path& data_dir);

/// The file of kept verdicts in a packs folder.
std::filesystem::path verdicts_file(const std::filesystem::path& packs);

/// The verdict kept for the pack of this content hash, if any; a missing or unreadable file
/// keeps none.
std::optional<kept_verdict> kept_verdict_of(const std::filesystem::path& file,
                                            std::string_view hash);

/// Keeps the verdict of the pack of this content hash (in place of any kept before), creating
/// the folder when needed; the file is written whole or not at all.
result<void> keep_verdict(const std::filesystem::path& file, std::string_view hash,
                          const kept_verdict& v);

} // namespace gyre
