#pragma once
// The label over a demo: what the player watches is the game playing itself, and any key
// gives the game back.
#include "core/frame.h"

namespace gyre {

/// The label's first line.
inline constexpr const char* demo_title = "DEMO";
/// Its second line.
inline constexpr const char* demo_prompt = "Press any key to play";

/// Adds the label to the overlay of `f`, over everything: in the top left corner, or in the
/// bottom left one in the fixed view, whose top left corner holds the score.
void draw_demo_label(frame& f, bool fixed_view = false);

} // namespace gyre
