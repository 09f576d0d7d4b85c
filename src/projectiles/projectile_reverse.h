#pragma once
// The inward projectile and the warning marker it carries at radius 600.
#include "core/handle.h"
#include "projectiles/polar.h"

namespace gyre {

/// A warning marker: placed, turned, tinted and scaled by its projectile alone.
class projectile_marker final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_marker; ///< its kind
};

/// Closes in on the sphere from far beyond the orbit; vanishes at 600.
class projectile_reverse final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_reverse; ///< its kind

    polar_fields polar;               ///< its motion
    handle<projectile_marker> marker; ///< its warning marker, which it owns

    void create(world& w) override;
    void step(world& w) override;
    void fields(field_sink& out) const override;
};

/// Where warning markers stand, and below which distance a projectile arrives.
inline constexpr double marker_radius = 600;
inline constexpr double arrival_distance = 600;

} // namespace gyre
