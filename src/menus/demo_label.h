#pragma once
// The label over a demo: what the player watches is the game playing itself, and any key
// gives the game back.
#include "core/frame.h"

namespace gyre {

/// The label's first line.
inline constexpr const char* demo_title = "DEMO";
/// Its second line.
inline constexpr const char* demo_prompt = "Press any key to play";

/// Adds the label to the overlay of `f`, at the top of the view, over everything.
void draw_demo_label(frame& f);

} // namespace gyre
