#pragma once
// Every control of the game in one list: the card shown over the field while F1 asks for it,
// `gyre --help`, and through a test the README and the manual page, all say the same.
#include "core/frame.h"
#include "core/keys.h"
#include "presentation/pad_glyphs.h"
#include "settings/controls.h"
#include <span>
#include <string>
#include <vector>

namespace gyre {

/// One line of the list: the keys, and what they do.
struct control_line {
    std::string keys;                ///< as printed on the keyboard, or the pad's buttons
    std::string does;                ///< what they do, in a few words
    std::vector<pad_glyph> glyphs{}; ///< a pad's line: its buttons as drawn; else none
};

/// Every control of the game under these controls, in the order every list of them keeps:
/// the player's own keys for steering, starting and pausing, the mouse, the fixed keys, the
/// title's and a replay's keys, then the pad.
std::vector<control_line> control_lines(const controls& keys, const key_names& names);

/// The same under the default controls, as the help and the manual list them.
std::vector<control_line> default_control_lines();

/// The lines of one device, in their order: the pad's, or the keyboard's and the mouse's.
std::vector<control_line> lines_of_device(std::span<const control_line> lines, prompt_device d);

/// The lines as plain text, the keys in a column of their own, each line indented by two.
std::string control_lines_text(std::span<const control_line> lines);

/// Where the card stands in the overlay: clear of the score above it in the turning view
/// and of the margins the fixed view writes in.
struct card_area {
    double left = 0;   ///< its left edge
    double top = 0;    ///< its top edge
    double width = 0;  ///< its width
    double height = 0; ///< its height
};

/// The card's box for these lines: it widens for long key names, up to what the view allows.
card_area controls_card_area(std::span<const control_line> lines);

/// Adds the card of these lines, centred over the field, to an overlay; with `glyphs`, a pad's
/// line shows its buttons as the pad has them rather than their names.
void add_controls_card(std::vector<overlay_item>& overlay, std::span<const control_line> lines,
                       bool glyphs = false);

/// Adds the card of the default controls.
void add_controls_card(std::vector<overlay_item>& overlay);

} // namespace gyre
