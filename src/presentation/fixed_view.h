#pragma once
// The fixed view, for players whom the turning view makes unwell: the sphere stands still,
// upright at the centre, the whole orbit in sight, and the marker goes round it. It changes
// the drawing only: the world keeps its turning view, which the trace shows.
#include "core/frame.h"

namespace gyre {

/// How much more of the field the fixed view shows than the turning one, across and down:
/// the whole orbit with everything that flies round it.
inline constexpr double fixed_view_zoom = 2.15;

/// Whether a sprite is drawn upright on the turning view (the title's artwork, the hint, the
/// sound toggle), so the fixed view turns it upright too.
bool drawn_upright(const sprite_info* sprite);

/// Shows the picture through the fixed view: the view centred on the sphere, unturned and
/// wider. What the player clicks (the play button, the sound toggle) stays where the world
/// has it, upright; the title and the hint move into the margins beside the orbit; the
/// marker, and the brackets round what hit it, keep the size they have on the turning view.
void fix_view(frame& f);

} // namespace gyre
