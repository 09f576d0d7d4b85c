#pragma once
// The background hexagons: drift and spin about the sphere, flash on the beat.
#include "core/entity.h"

namespace gyre {

class world;

/// How many hexagons the sphere scatters.
inline constexpr int hexagon_count = 96;
/// A hexagon whose box is farther than this from the sphere's is put back.
inline constexpr double hexagon_wrap_distance = 2000;
/// The circle a wrapped hexagon is put back on.
inline constexpr double hexagon_wrap_radius = 1900;

/// Scenery: never a hazard, never removed.
class hexagon_particle final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::hexagon_particle; ///< its kind

    double scaling = 1;      ///< drawing scale chosen at creation
    double rot_spd = 0;      ///< spin in degrees per step
    double angle_offset = 0; ///< polar angle of its last re-placement

    void create(world& w) override;
    void step(world& w) override;
    void fields(field_sink& out) const override;
};

/// Scatters the hexagons over the whole play field.
void scatter_hexagons(world& w);

} // namespace gyre
