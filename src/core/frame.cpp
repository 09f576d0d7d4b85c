#include "core/frame.h"

namespace gyre {

// Out of line: GCC 12 sees false overlaps in a string moved with the variant when the
// push is inlined where the string's contents are known.
void frame::add(overlay_item item) {
    overlay.push_back(std::move(item));
}

} // namespace gyre
