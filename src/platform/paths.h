#pragma once
// Where the game finds its assets and keeps its settings.
#include <filesystem>
#include <optional>

namespace gyre {

/// The assets folder: beside the program when installed, the source tree's in a build.
std::optional<std::filesystem::path> find_assets();

/// The folder the game may write its settings to for this user.
std::filesystem::path default_data_dir();

} // namespace gyre
