#pragma once
// The card of every control, shown over the field while F1 asks for it.
#include "core/frame.h"
#include <span>
#include <string_view>
#include <vector>

namespace gyre {

/// One line of the card: the keys, and what they do.
struct control_line {
    std::string_view keys; ///< as printed on the keyboard
    std::string_view does; ///< what they do
};

/// Every control of the game, in the order the card lists them.
std::span<const control_line> control_lines();

/// Adds the card, centred over the field, to an overlay.
void add_controls_card(std::vector<overlay_item>& overlay);

} // namespace gyre
