#pragma once
// A sprite's outline: the convex octagon its visible pixels lie in. Round artwork drawn as a
// whole square spends a third of its pixels on transparent corners; drawn as its outline it
// does not.
#include "core/angles.h"
#include <cstdint>
#include <vector>

namespace gyre {

/// The corners, in order round it, of the octagon of the eight directions (the axes and the
/// diagonals) around the pixels of an image whose alpha is not 0, as shares of the image's
/// width and height; fewer corners where it meets the image's own edges, none when no
/// pixel shows. `alpha` holds w x h values, row by row.
std::vector<vec2> visible_outline(const std::vector<std::uint8_t>& alpha, int w, int h);

/// The area of a convex outline given as shares of an image: the share of the image it covers.
double outline_area(const std::vector<vec2>& outline);

} // namespace gyre
