/*
 * Works out where scaled and turned rectangles lie on the play field and how they relate. A
 * heading becomes a turn once, and the overloads taking an angle hand over to those taking a turn.
 * The overlap and gap tests expand both rectangles into corner arrays and work on those alone,
 * while the point test carries the point back into the rectangle's own pixels instead. Nothing
 * here keeps state between calls.
 */
#include "core/boxes.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace gyre {

namespace {

// The four corners of a turned, scaled rectangle. A heading turns counter-clockwise
// on screen, where y grows downward: (x, y) goes to (x cos + y sin, -x sin + y cos).
std::array<vec2, 4> corners(const local_rect& r, vec2 p, const turn& t, double sx, double sy) {
    const double c = t.c;
    const double s = t.s;
    const double xs[2] = {r.left * sx, r.right * sx};
    const double ys[2] = {r.top * sy, r.bottom * sy};
    // The corners go round the outline, so neighbours in the array, and the last and first, share
    // an edge. The overlap and distance helpers take their edges from this order.
    return {vec2{p.x + xs[0] * c + ys[0] * s, p.y - xs[0] * s + ys[0] * c},
            vec2{p.x + xs[1] * c + ys[0] * s, p.y - xs[1] * s + ys[0] * c},
            vec2{p.x + xs[1] * c + ys[1] * s, p.y - xs[1] * s + ys[1] * c},
            vec2{p.x + xs[0] * c + ys[1] * s, p.y - xs[0] * s + ys[1] * c}};
}

// The axis need not have unit length: it stretches both projections alike, and only their order
// matters. Spans that merely meet are not separated, so touching counts as overlap.
bool separated_on(const std::array<vec2, 4>& a, const std::array<vec2, 4>& b, vec2 axis) {
    double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
    for (const auto& v : a) {
        const double d = v.x * axis.x + v.y * axis.y;
        amin = std::min(amin, d);
        amax = std::max(amax, d);
    }
    for (const auto& v : b) {
        const double d = v.x * axis.x + v.y * axis.y;
        bmin = std::min(bmin, d);
        bmax = std::max(bmax, d);
    }
    return amax < bmin || bmax < amin;
}

// Whether two turned rectangles, given by their corners, overlap (separating axes).
bool corners_overlap(const std::array<vec2, 4>& ka, const std::array<vec2, 4>& kb) {
    // Opposite sides are parallel and adjacent ones perpendicular, so the two edges leaving corner
    // 0 give every axis a rectangle needs.
    const vec2 axes[4] = {{ka[1].x - ka[0].x, ka[1].y - ka[0].y},
                          {ka[3].x - ka[0].x, ka[3].y - ka[0].y},
                          {kb[1].x - kb[0].x, kb[1].y - kb[0].y},
                          {kb[3].x - kb[0].x, kb[3].y - kb[0].y}};
    for (const auto& axis : axes) {
        // A side scaled to nothing has no direction, and every corner would project to 0 on it.
        if (axis.x == 0 && axis.y == 0) continue;
        if (separated_on(ka, kb, axis)) return false;
    }
    return true;
}

// The square of the smallest distance from the corners of a to the edges of b.
double corners_to_edges2(const std::array<vec2, 4>& a, const std::array<vec2, 4>& b) {
    double best = 1e300;
    for (std::size_t j = 0; j < 4; ++j) {
        const vec2 u = b[j], v = b[(j + 1) % 4];
        const double dx = v.x - u.x, dy = v.y - u.y;
        const double len2 = dx * dx + dy * dy;
        // An edge of no length is treated as the point u, without dividing by zero.
        const double per = len2 > 0 ? 1 / len2 : 0;
        for (const vec2& q : a) {
            // The nearest point of the edge, as a fraction of its length held between its ends.
            // For an edge from (0, 0) to (10, 0) and a corner at (13, 4), 1.3 becomes 1 and the
            // squared distance is 9 + 16 = 25.
            const double t = std::clamp(((q.x - u.x) * dx + (q.y - u.y) * dy) * per, 0.0, 1.0);
            const double ex = u.x + t * dx - q.x, ey = u.y + t * dy - q.y;
            best = std::min(best, ex * ex + ey * ey);
        }
    }
    return best;
}

} // namespace

turn turn_of(double angle) {
    const sin_cos t = sin_cos_deg(angle);
    return {angle, t.c, t.s};
}

box turned_box(const local_rect& r, vec2 p, const turn& t, double sx, double sy) {
    // Without a turn the scaled edges are already the box. A negative scale swaps them, hence min
    // and max: edges -2 and 6 at scale -1 become 2 and -6.
    if (t.angle == 0) {
        const double x0 = r.left * sx, x1 = r.right * sx, y0 = r.top * sy, y1 = r.bottom * sy;
        return {p.x + std::min(x0, x1), p.y + std::min(y0, y1), p.x + std::max(x0, x1),
                p.y + std::max(y0, y1)};
    }
    const auto k = corners(r, p, t, sx, sy);
    box b{k[0].x, k[0].y, k[0].x, k[0].y};
    for (const auto& v : k) {
        b.left = std::min(b.left, v.x);
        b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y);
        b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

box sprite_box(const sprite_info& s, vec2 p, double angle, double sx, double sy) {
    return sprite_box(s, p, turn_of(angle), sx, sy);
}

box sprite_box(const sprite_info& s, vec2 p, const turn& t, double sx, double sy) {
    const local_rect r{-s.origin_x, -s.origin_y, s.width - s.origin_x, s.height - s.origin_y};
    return turned_box(r, p, t, sx, sy);
}

double box_gap(const box& a, const box& b) {
    // On each axis the gap is 0 where the spans overlap; gaps of 3 and 4 give a distance of 5.
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
    return std::sqrt(dx * dx + dy * dy);
}

bool shapes_overlap(const local_rect& a, vec2 pa, double angle_a, double sxa, double sya,
                    const local_rect& b, vec2 pb, double angle_b, double sxb, double syb) {
    return shapes_overlap(a, pa, turn_of(angle_a), sxa, sya, b, pb, turn_of(angle_b), sxb, syb);
}

bool shapes_overlap(const local_rect& a, vec2 pa, const turn& ta, double sxa, double sya,
                    const local_rect& b, vec2 pb, const turn& tb, double sxb, double syb) {
    return corners_overlap(corners(a, pa, ta, sxa, sya), corners(b, pb, tb, sxb, syb));
}

double shapes_gap(const local_rect& a, vec2 pa, const turn& ta, double sxa, double sya,
                  const local_rect& b, vec2 pb, const turn& tb, double sxb, double syb) {
    const auto ka = corners(a, pa, ta, sxa, sya);
    const auto kb = corners(b, pb, tb, sxb, syb);
    // This must come first: a rectangle wholly inside another still has corners at a distance from
    // the other's edges.
    if (corners_overlap(ka, kb)) return 0;
    // Two convex outlines that do not touch are nearest at a corner of one of them.
    return std::sqrt(std::min(corners_to_edges2(ka, kb), corners_to_edges2(kb, ka)));
}

bool shape_contains(const local_rect& r, vec2 p, double angle, double sx, double sy, vec2 q) {
    // Undo the turn and the scale, then test against the plain rectangle.
    const sin_cos t = sin_cos_deg(angle);
    const double c = t.c, s = t.s;
    const double dx = q.x - p.x, dy = q.y - p.y;
    // The inverse of the turn in corners: at heading 90 an offset of (0, -1) comes back as (1, 0).
    const double lx = dx * c - dy * s;
    const double ly = dx * s + dy * c;
    // A rectangle scaled to nothing holds no point, and the division below needs both scales
    // nonzero.
    if (sx == 0 || sy == 0) return false;
    const double ux = lx / sx, uy = ly / sy;
    // Points on the edge count as inside.
    return ux >= std::min(r.left, r.right) && ux <= std::max(r.left, r.right) &&
           uy >= std::min(r.top, r.bottom) && uy <= std::max(r.top, r.bottom);
}

} // namespace gyre
