#include "core/frame.h"

namespace gyre {

// Out of line: where the push is inlined into code that knows a text's contents, GCC 12
// warns of overlaps that cannot happen while it moves the string with the variant.
void add_overlay(std::vector<overlay_item>& overlay, overlay_item item) {
    overlay.push_back(std::move(item));
}

void frame::add(overlay_item item) {
    add_overlay(overlay, std::move(item));
}

} // namespace gyre
