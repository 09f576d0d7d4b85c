#pragma once
// Where the game finds its assets and keeps its settings.
#include "core/result.h"
#include <filesystem>
#include <optional>

namespace gyre {

/// The assets folder of the program in this folder: under its install prefix, or a build's copy.
std::optional<std::filesystem::path> find_assets_beside(const std::filesystem::path& program_dir);

/// The assets folder of the running program, found from where the program itself lies.
std::optional<std::filesystem::path> find_assets();

/// The folder the game may write its settings to for this user, made if missing; the failure
/// says why there is none (no home folder, or one that cannot be written).
result<std::filesystem::path> default_data_dir();

} // namespace gyre
