#pragma once
// The screenshot key: the window's picture saved as a PNG of its own name, in the desktop's
// pictures folder or the data folder.
#include "core/result.h"
#include <SDL.h>
#include <ctime>
#include <filesystem>
#include <optional>

namespace gyre {

/// Where screenshots go: `gyre` in the pictures folder, or `screenshots` in the data folder
/// when the desktop names no pictures folder; nothing when there is neither.
std::optional<std::filesystem::path>
screenshot_folder(const std::optional<std::filesystem::path>& pictures,
                  const std::optional<std::filesystem::path>& data);

/// The name of a screenshot taken at `when` (local time), gyre-2025-03-14-21-07-55.png, with
/// -2, -3 and on before the extension where one of that name is in `folder` already.
std::filesystem::path screenshot_name(const std::filesystem::path& folder, std::time_t when);

/// Saves the w x h pixels of the renderer's current target into `folder` (made if missing)
/// under a name of its own; the file written, or why it could not be.
result<std::filesystem::path> save_window_shot(SDL_Renderer* r, int w, int h,
                                               const std::filesystem::path& folder,
                                               std::time_t when);

/// A path as the player reads it: ~ for the home folder `home` when it lies within.
std::string shown_path(const std::filesystem::path& p,
                       const std::optional<std::filesystem::path>& home);

} // namespace gyre
