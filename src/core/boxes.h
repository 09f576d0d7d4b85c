#pragma once
// Artwork geometry as the simulation needs it: bounding boxes as drawn, the gap
// between two boxes, and the contact test.
#include "core/angles.h"
#include <string_view>

namespace gyre {

/// A rectangle in a sprite's own pixels, relative to its origin.
struct local_rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// One piece of artwork: size in play-field pixels, origin, sub-images, contact shape.
struct sprite_info {
    std::string_view name;   ///< file stem under assets/art
    double width = 0;        ///< drawn width at scale 1
    double height = 0;       ///< drawn height at scale 1
    double origin_x = 0;     ///< origin from the left edge
    double origin_y = 0;     ///< origin from the top edge
    int subimages = 1;       ///< sub-images side by side in the file
    local_rect contact;      ///< contact (and click) shape, relative to the origin
    double raster_scale = 1; ///< largest scale the game draws it at, for crisp rasterising

    /// At scale 1, no pixel of the artwork lies further than this from the origin, however
    /// it is turned (the sum of the two half-extents bounds their diagonal). Worked out
    /// from the fields above; never given.
    double reach = farther(origin_x, width) + farther(origin_y, height);
    /// The origin lies on the artwork, so every box of it holds the origin. Worked out
    /// from the fields above; never given.
    bool origin_inside = 0 <= origin_x && origin_x <= width && 0 <= origin_y && origin_y <= height;

  private:
    // The larger of an origin's distances to the two edges of a length.
    static constexpr double farther(double origin, double length) {
        const double a = origin < 0 ? -origin : origin;
        const double b = length - origin < 0 ? origin - length : length - origin;
        return a > b ? a : b;
    }
};

/// An axis-aligned box in play-field pixels.
struct box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// The cosine and sine of a heading, worked out once for the many boxes of one entity.
struct turn {
    double angle = 0; ///< the heading in degrees
    double c = 1;     ///< its cosine
    double s = 0;     ///< its sine
};

/// The turn of heading `angle`.
turn turn_of(double angle);

/// The axis-aligned box around a rectangle turned by `t` (counter-clockwise on screen),
/// scaled, and placed at p.
box turned_box(const local_rect& r, vec2 p, const turn& t, double sx, double sy);

/// The box of a sprite as drawn at p with the given angle and scale.
box sprite_box(const sprite_info& s, vec2 p, double angle, double sx, double sy);
/// The same, for a turn already worked out.
box sprite_box(const sprite_info& s, vec2 p, const turn& t, double sx, double sy);

/// The distance between the nearest points of two boxes; 0 while they overlap.
double box_gap(const box& a, const box& b);

/// Whether two turned rectangles overlap (separating axes).
bool shapes_overlap(const local_rect& a, vec2 pa, double angle_a, double sxa, double sya,
                    const local_rect& b, vec2 pb, double angle_b, double sxb, double syb);
/// The same, for turns already worked out.
bool shapes_overlap(const local_rect& a, vec2 pa, const turn& ta, double sxa, double sya,
                    const local_rect& b, vec2 pb, const turn& tb, double sxb, double syb);

/// The distance between the nearest points of two turned rectangles: 0 exactly when
/// shapes_overlap says they touch, otherwise the gap between their outlines.
double shapes_gap(const local_rect& a, vec2 pa, const turn& ta, double sxa, double sya,
                  const local_rect& b, vec2 pb, const turn& tb, double sxb, double syb);

/// Whether point q lies inside a turned rectangle.
bool shape_contains(const local_rect& r, vec2 p, double angle, double sx, double sy, vec2 q);

} // namespace gyre
