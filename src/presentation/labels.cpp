/*
 * Fills one overlay text from its arguments, with a black outline that scales with the letters:
 * size 60 gets width 4.
 */
#include "presentation/labels.h"

namespace gyre {

overlay_text outlined_text(std::string text, vec2 at, double size, colour tint, text_align align,
                           text_valign valign) {
    overlay_text t;
    t.text = std::move(text);
    t.pos = at;
    t.size = size;
    t.tint = tint;
    t.align = align;
    t.valign = valign;
    t.outline = black;
    t.outline_width = size / 15;
    return t;
}

} // namespace gyre
