#pragma once
// Fields of hazards built by hand for the survival search: walls of small squares on the
// orbit, with or without a gap.
#include "core/field.h"
#include "search/field.h"
#include <cmath>

namespace gyre::testing {

/// A small square hazard standing on the orbit at polar angle a, facing the sphere as the
/// marker does: a marker at a whole angle touches it only when it stands less than about
/// 0.83 degrees from it (the marker is 26 px across, the square 10, and a degree is 21.8 px
/// of orbit).
inline hazard_shape square_at(double a) {
    hazard_shape h;
    h.rect = {-5, -5, 5, 5};
    h.at = polar(sphere_position, orbit_radius, a);
    h.t = turn_of(wrap360(180 - a));
    h.angle = wrap360(a);
    h.distance = orbit_radius;
    h.reach = std::hypot(5.0, 5.0);
    return h;
}

/// A wall of squares every half degree round the orbit but for those within `half_gap`
/// degrees of `gap`.
inline field_step wall_with_gap(double gap, double half_gap) {
    field_step s;
    for (double a = 0; a < 360; a += 0.5) {
        const double off = std::fabs(std::remainder(a - gap, 360.0));
        if (off > half_gap) s.hazards.push_back(square_at(a));
    }
    s.finish();
    return s;
}

/// `steps` steps; the wall stands from step `from` to step `until`.
inline hazard_field field_of(int steps, int from, int until, double gap, double half_gap) {
    hazard_field f;
    for (int t = 1; t <= steps; ++t)
        f.steps.push_back(t >= from && t <= until ? wall_with_gap(gap, half_gap) : field_step{});
    for (field_step& s : f.steps) s.finish();
    return f;
}

} // namespace gyre::testing
