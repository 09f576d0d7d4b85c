#pragma once
// Pictures between two steps, for displays that refresh faster than the game steps.
#include "core/frame.h"

namespace gyre {

/// The picture a fraction t (0 to 1) of the way from step `before` to step `after`: every
/// piece of artwork that both show glides from its old place, turn, scale and opacity to its
/// new ones, and so do the view and the texts. What is new in `after` stands where it is;
/// what jumped (a hexagon put back on its circle) jumps. At t = 1 it is `after` exactly.
void blend_frames(const frame& before, const frame& after, double t, frame& out);

} // namespace gyre
