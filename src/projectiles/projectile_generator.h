#pragma once
// The moving emitter: polar motion like a petal, and bursts of straight shots
// at fixed angles to the line to the sphere.
#include "projectiles/polar.h"

namespace gyre {

/// Moves about the sphere and fires rings of straight projectiles on its timer.
class projectile_generator_1 final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_generator_1; ///< its kind

    polar_fields polar;       ///< its motion
    double sh_sides = 2;      ///< shots per burst
    double sh_interval = 100; ///< steps between bursts after the first
    double sh_start = 100;    ///< steps from creation to the first burst
    double sh_offset = 0;     ///< turn of the whole burst, degrees
    double sh_off_mod = 0;    ///< added to sh_offset after every burst
    double sh_speed = 2;      ///< speed of the shots

    void create(world& w) override;
    void step(world& w) override;
    void timer(world& w) override;
    void fields(field_sink& out) const override;
};

} // namespace gyre
