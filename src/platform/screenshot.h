#pragma once
// Pictures as PNG files: a frame rendered offscreen, or what a renderer holds now.
#include "core/result.h"
#include <SDL.h>
#include <filesystem>

namespace gyre {

struct frame;

/// The side of the field's picture past which the offscreen renderer's own arithmetic fails:
/// it rasterises in 32-bit fixed point, which a field drawn much larger than this overruns.
inline constexpr int largest_offscreen_field = 8192;

/// Whether the offscreen renderer can draw a width x height screenshot: the field's picture
/// in it must fit the renderer's largest texture and its own arithmetic. The failure says how
/// large the field may be.
result<void> check_screenshot_size(int width, int height);

/// Renders a frame offscreen at width x height and writes it as a PNG.
result<void> write_screenshot(const frame& f, int width, int height,
                              const std::filesystem::path& png);

/// Writes the w x h pixels of the renderer's current target as a PNG.
result<void> save_target(SDL_Renderer* r, int w, int h, const std::filesystem::path& png);

} // namespace gyre
