#pragma once
// The pad's buttons drawn as the player sees them on the pad: the prompts of the title, the
// hint, the card of the controls and the menus' footers show these after a pad was last used,
// and the keys' names after a key or the mouse.
#include "core/frame.h"
#include "core/tick_input.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gyre {

/// A pad's button or control as a glyph.
enum class pad_glyph : std::uint8_t { a, b, x, y, start, back, dpad, stick, count };

/// The artwork of a glyph (white on transparent, tinted when drawn).
const sprite_info& glyph_art(pad_glyph g);

/// The glyph centred on a point of the overlay, `height` units tall.
overlay_sprite glyph_sprite(pad_glyph g, vec2 centre, double height, colour tint, double alpha = 1);

/// One prompt of a line: the glyphs of the buttons, then what they do.
struct pad_prompt {
    std::vector<pad_glyph> glyphs; ///< the buttons, side by side
    std::string does;              ///< what they do: "select"
};

/// Adds a line of prompts centred on `centre`, its words `size` units high and its glyphs a
/// little taller, as the menus' footers write their keys.
void add_prompt_line(frame& f, std::span<const pad_prompt> prompts, vec2 centre, double size,
                     colour tint);

/// How wide a line of prompts stands, in overlay units.
double prompt_line_width(std::span<const pad_prompt> prompts, double size);

/// Shows the pad's steering hint in place of the keys' and the mouse's, with its own rim,
/// wherever the picture has it (below the marker, or in the fixed view's margin).
void show_pad_hint(frame& f);

/// The pad's steering hint's artwork.
const sprite_info& pad_hint_art();

} // namespace gyre
