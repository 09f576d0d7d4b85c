#pragma once
// How wide a line of the game's bold face stands, reckoned without the font, for layouts that
// must leave room for a text before the platform draws it.
#include <cstddef>
#include <string_view>

namespace gyre {

/// About how wide `text` is at `size` overlay units: its glyphs average 0.7 of the size.
inline double estimated_text_width(std::string_view text, double size) {
    std::size_t glyphs = 0;
    for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80; // UTF-8 lead bytes only
    return static_cast<double>(glyphs) * size * 0.7;
}

} // namespace gyre
