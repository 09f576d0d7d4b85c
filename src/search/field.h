#pragma once
// What the marker faces, step by step, as the survival search sees it: the contact
// shapes of the hazards near the orbit, and the rings aimed at the marker, whose
// projectiles depend on where the marker stood.
#include "core/boxes.h"
#include <optional>
#include <vector>

namespace gyre {

class entity;

/// Gaps wider than this, in play-field pixels, all count the same: the search measures
/// clearance up to it, and hazards farther than this from the orbit are left out.
inline constexpr double clearance_horizon = 250;

/// One contact shape at one step, as the contact test takes it.
struct hazard_shape {
    local_rect rect;     ///< the contact rectangle in its own pixels
    vec2 at;             ///< its origin on the field
    turn t;              ///< the turn of its artwork
    double sx = 1;       ///< horizontal scale
    double sy = 1;       ///< vertical scale
    double angle = 0;    ///< polar angle of the origin from the sphere, in [0, 360)
    double distance = 0; ///< distance of the origin from the sphere's centre
    double reach = 0;    ///< no point of the shape lies farther than this from the origin
};

/// The contact shape of an entity with artwork, as it stands.
hazard_shape shape_of(const entity& e);

/// Whether two shapes touch, by the game's own contact test.
bool touching(const hazard_shape& a, const hazard_shape& b);

/// The gap between two shapes in play-field pixels; 0 when they touch.
double gap_between(const hazard_shape& a, const hazard_shape& b);

/// Whether a shape at this distance from the sphere's centre, with this reach, can come
/// within the clearance horizon of the marker's shape anywhere on the orbit.
bool near_orbit(double distance, double reach);

class shape_tables;

/// A clearance worked out as far as a limit: exact when below it, else known to reach it.
struct measured_clearance {
    double value = 0;  ///< the clearance, or the limit it reaches
    double limit = -1; ///< the limit it was worked out to; below 0 when it was not
};

/// The hazards of one step that can come near the orbit, and whether the keys steer.
struct field_step {
    std::vector<hazard_shape> hazards; ///< sorted by polar angle, once finished
    bool steering_locked = false;      ///< a play button stands: the marker cannot move
    double inner = 0;                  ///< the smallest distance of a hazard from the centre
    double widest = 0;                 ///< the largest reach of a hazard
    /// The marker's clearances from these hazards, by marker class of the shape tables
    /// named, as far as searches have worked them out: kept with the step, so that every
    /// later search of it starts from them.
    mutable std::vector<measured_clearance> measured;
    mutable const shape_tables* measured_with = nullptr; ///< whose marker classes they are

    /// Sorts the hazards and works out inner and widest, for the search's quick bounds; the
    /// clearances kept are dropped, since the hazards may have changed.
    void finish();
};

/// A ring of straight projectiles aimed at the marker: each flies out from the emission
/// point at the marker's angle of the step before plus one of the ring's angles.
struct aimed_ring {
    int fire_step = 1;          ///< the step (from 1) in which it is fired
    std::vector<double> angles; ///< the ring's angles, relative to the marker's
    double speed = 0;           ///< pixels per step
    std::optional<double> aim;  ///< the marker's angle it was fired at, once that is known
};

/// Everything the marker faces from step 1 to the last step of the field.
struct hazard_field {
    std::vector<field_step> steps; ///< steps[0] is step 1: the hazards at its contact phase
    std::vector<aimed_ring> rings; ///< rings aimed at the marker, by fire step
    int length() const { return static_cast<int>(steps.size()); } ///< its last step
};

} // namespace gyre
