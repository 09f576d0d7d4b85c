#pragma once
// Polar motion about the sphere: a radial and an angular speed, each swinging
// between two thresholds under its own pair of accelerations.
#include "core/entity.h"

namespace gyre {

class world;
class entity_run;
class projectile_tint;

/// A threshold of this value is never tested.
inline constexpr double no_threshold = -1;

/// The polar field set, with the creation values of every polar kind.
struct polar_fields {
    double central_distance = 0; ///< distance from the sphere's centre
    double angle_offset = 0;     ///< polar angle, never wrapped
    double d_speed = 0;          ///< radial speed, outward positive
    double a_speed = 0;          ///< angular speed, clockwise on screen positive
    int ddir = 0;                ///< radial phase: 0 forward, 1 back
    double facc = 0;             ///< added to d_speed in the forward phase
    double ftr = no_threshold;   ///< forward phase ends when d_speed is above it
    double bacc = 0;             ///< added to d_speed in the back phase
    double btr = no_threshold;   ///< back phase ends when d_speed is below it
    int adir = 0;                ///< angular phase: 0 clockwise, 1 counter-clockwise
    double cwacc = 0;            ///< added to a_speed in the clockwise phase
    double cwtr = no_threshold;  ///< clockwise phase ends when a_speed is above it
    double ccacc = 0;            ///< added to a_speed in the counter-clockwise phase
    double cctr = no_threshold;  ///< counter-clockwise phase ends when a_speed is below it

    /// The two oscillators, then the speeds added to distance and angle.
    void advance();
    /// Writes every field by name.
    void write(field_sink& out) const;
};

/// Places an entity from its polar fields and turns it toward the sphere.
void place_polar(entity& e, const polar_fields& p);

/// The whole step of a polar projectile: motion, tint, the outer removal limit
/// (tested on last step's position) when `outer_limit`, placement. False when it
/// removed itself.
bool polar_step(world& w, entity& e, polar_fields& p, bool outer_limit);
/// The same with the palette's projectile colour already looked up.
bool polar_step(world& w, const projectile_tint& tint, entity& e, polar_fields& p,
                bool outer_limit);

/// A polar projectile that does nothing but move: a petal.
class projectile_rotator final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_rotator; ///< its kind

    polar_fields polar; ///< its motion

    void create(world& w) override;
    /// The step of a run of them, sharing one look-up of the palette.
    static void step_run(world& w, const entity_run& run);
    void fields(field_sink& out) const override { polar.write(out); }
};

} // namespace gyre
