#pragma once
// Lines of text on the overlay in the game's own style: letters with a dark outline, so that
// they read over any palette and any flash.
#include "core/frame.h"
#include <string>

namespace gyre {

/// A line of overlay text of `size` units at `at`, outlined in black a fifteenth of its size.
overlay_text outlined_text(std::string text, vec2 at, double size, colour tint,
                           text_align align = text_align::centre,
                           text_valign valign = text_valign::baseline);

} // namespace gyre
