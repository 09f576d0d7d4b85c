#pragma once
// The play field's layout and the game's fixed rate.
#include "core/angles.h"

namespace gyre {

/// Steps of the fixed-rate loop in one second.
inline constexpr int steps_per_second = 60;
/// The play field's width in pixels; it is wide enough for the hexagons' wrap circle.
inline constexpr double field_width = 4000;
/// The play field's height in pixels.
inline constexpr double field_height = 4000;
/// Where the sphere stands: the field's centre.
inline constexpr vec2 sphere_position{field_width / 2, field_height / 2};
/// The view's width in play-field pixels (16:9).
inline constexpr double view_width = 2560;
/// The view's height in play-field pixels.
inline constexpr double view_height = 1440;
/// The marker's orbit radius.
inline constexpr double orbit_radius = 1250;

} // namespace gyre
