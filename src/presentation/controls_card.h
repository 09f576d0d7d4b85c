#pragma once
// The card of every control, shown over the field while F1 asks for it.
#include "core/frame.h"
#include "core/keys.h"
#include "settings/controls.h"
#include <span>
#include <string>
#include <vector>

namespace gyre {

/// One line of the card: the keys, and what they do.
struct control_line {
    std::string keys; ///< as printed on the keyboard
    std::string does; ///< what they do
};

/// Every control of the game under these controls, in the order the card lists them: the
/// player's own keys for steering, starting and pausing, then the fixed keys and the pad.
std::vector<control_line> control_lines(const controls& keys, const key_names& names);

/// Adds the card of these lines, centred over the field, to an overlay; it widens for long
/// key names.
void add_controls_card(std::vector<overlay_item>& overlay, std::span<const control_line> lines);

/// Adds the card of the default controls.
void add_controls_card(std::vector<overlay_item>& overlay);

} // namespace gyre
