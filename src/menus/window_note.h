#pragma once
// A short note of the window's own over the picture, such as where a screenshot went: one
// line in a corner, outlined so that it reads over any palette, menu or page.
#include "core/frame.h"
#include <cstdint>
#include <string>

namespace gyre {

/// How long a note of the window stands: a second.
inline constexpr std::int64_t window_note_ns = 1'000'000'000;

/// Draws the note over the frame.
void draw_window_note(const std::string& text, frame& f);

} // namespace gyre
