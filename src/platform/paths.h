#pragma once
// Where the game finds its assets.
#include <filesystem>
#include <optional>

namespace gyre {

/// The assets folder of the program in this folder: under its install prefix, or a build's copy.
std::optional<std::filesystem::path> find_assets_beside(const std::filesystem::path& program_dir);

/// The assets folder of the running program, found from where the program itself lies.
std::optional<std::filesystem::path> find_assets();

} // namespace gyre
