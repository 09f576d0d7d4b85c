#include "search/field.h"
#include "core/entity.h"
#include "core/field.h"
#include "core/kinds.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// No corner of a rectangle, scaled, lies farther than this from its origin.
double rect_reach(const local_rect& r, double sx, double sy) {
    // Absolute values let mirrored scales work: edges -3 and 5 at scale 2 give 10, edges -12 and 4
    // at scale -2 give 24, and the reach is 26.
    const double x = std::max(std::fabs(r.left), std::fabs(r.right)) * std::fabs(sx);
    const double y = std::max(std::fabs(r.top), std::fabs(r.bottom)) * std::fabs(sy);
    return std::hypot(x, y);
}

} // namespace

hazard_shape shape_of(const entity& e) {
    hazard_shape s;
    s.rect = e.sprite->contact;
    s.at = e.pos();
    s.t = e.display_turn();
    s.sx = e.scale_x;
    s.sy = e.scale_y;
    const double dx = e.x - sphere_position.x, dy = e.y - sphere_position.y;
    s.angle = wrap360(exact_atan2(dy, dx) * (180.0 / pi));
    s.distance = std::hypot(dx, dy);
    s.reach = rect_reach(s.rect, s.sx, s.sy);
    return s;
}

bool touching(const hazard_shape& a, const hazard_shape& b) {
    return shapes_overlap(a.rect, a.at, a.t, a.sx, a.sy, b.rect, b.at, b.t, b.sx, b.sy);
}

double gap_between(const hazard_shape& a, const hazard_shape& b) {
    return shapes_gap(a.rect, a.at, a.t, a.sx, a.sy, b.rect, b.at, b.t, b.sx, b.sy);
}

void field_step::finish() {
    std::sort(hazards.begin(), hazards.end(),
              [](const hazard_shape& a, const hazard_shape& b) { return a.angle < b.angle; });
    inner = orbit_radius;
    widest = 0;
    for (const hazard_shape& h : hazards) {
        inner = std::min(inner, h.distance);
        widest = std::max(widest, h.reach);
    }
    // Clearances kept from before belong to the hazards as they were.
    measured.clear();
    measured_with = nullptr;
}

// Origins farther apart than the horizon plus both reaches leave a gap beyond the horizon, where
// clearances are capped anyway.
bool near_orbit(double distance, double reach) {
    static const double marker_reach = rect_reach(art_of(kind_id::player)->contact, 1, 1);
    // A pixel of slack: the marker's origin sits on the orbit only to the last bits.
    return std::fabs(distance - orbit_radius) <= clearance_horizon + marker_reach + reach + 1;
}

} // namespace gyre
