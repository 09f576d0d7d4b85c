#pragma once
// The one place that says what is drawn over what.
#include "core/kinds.h"
#include <vector>

namespace gyre {

/// Kinds back to front: hexagons at the back, the title's backdrop, warning
/// markers under the projectiles, the sphere, the marker, the rest of the title
/// screen, and the camera's counter and record on top.
std::vector<kind_id> draw_order();

} // namespace gyre
