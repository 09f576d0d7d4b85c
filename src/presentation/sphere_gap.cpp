#include "presentation/sphere_gap.h"
#include "core/boxes.h"
#include "core/entity.h"
#include "core/field.h"
#include "core/numbers.h"
#include <algorithm>

namespace gyre {

bool gap_to_sphere_above(const entity& e, double limit) {
    // The sphere never turns or scales, so its box needs no trigonometry.
    static const box sphere_box =
        sprite_box(*art_of(kind_id::evilsphere), sphere_position, 0, 1, 1);
    // Every point of the entity's box lies within its reach of its origin, so the box's
    // gap is within the reach of the origin's gap, and no smaller than the gap of the
    // square the reach spans. Only in the thin band where those two bounds disagree
    // does the turned box have to be worked out. The margin keeps rounding in the
    // bounds from deciding a case the exact test would decide otherwise.
    constexpr double margin = 1e-6;
    const double r = e.reach();
    const double gx = std::max({0.0, sphere_box.left - e.x, e.x - sphere_box.right});
    const double gy = std::max({0.0, sphere_box.top - e.y, e.y - sphere_box.bottom});
    const double near = limit - r - margin;
    if (near >= 0 && gx * gx + gy * gy <= near * near) return false;
    const double sx = std::max(0.0, gx - r), sy = std::max(0.0, gy - r);
    const double far = limit + tolerance + margin;
    if (sx * sx + sy * sy > far * far) return true;
    return gt(box_gap(e.bounds(), sphere_box), limit);
}

} // namespace gyre
