#pragma once
// Pictures as PNG files: a frame rendered offscreen, or what a renderer holds now.
#include "core/result.h"
#include <SDL.h>
#include <filesystem>

namespace gyre {

struct frame;

/// Renders a frame offscreen at width x height and writes it as a PNG.
result<void> write_screenshot(const frame& f, int width, int height,
                              const std::filesystem::path& png);

/// Writes the w x h pixels of the renderer's current target as a PNG.
result<void> save_target(SDL_Renderer* r, int w, int h, const std::filesystem::path& png);

} // namespace gyre
