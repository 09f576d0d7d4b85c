#pragma once
// The straight projectile: flies at the heading and speed its creator gives it.
#include "core/entity.h"
#include "core/field.h"
#include "presentation/palette.h"
#include "presentation/sphere_gap.h"

namespace gyre {

class world;
class entity_run;

/// The removal distance: a projectile whose box is farther than this from the sphere's goes.
inline constexpr double outer_removal_limit = 1500;

/// Whether an entity's box stands beyond the outer removal limit from the sphere's box.
inline bool beyond_outer_limit(const entity& e) {
    // The gap between two boxes is never more than the distance between points inside
    // them, such as the sphere's centre and an origin that lies on its own artwork (or
    // is all there is of the entity): that close to the centre, nothing more need be
    // worked out. That is most of the field, decided here without a call.
    const double dx = e.x - sphere_position.x, dy = e.y - sphere_position.y;
    if (dx * dx + dy * dy <= outer_removal_limit * outer_removal_limit &&
        (!e.sprite || e.sprite->origin_inside))
        return false;
    return gap_to_sphere_above(e, outer_removal_limit);
}

/// Tints projectiles for one step: the palette's projectile colour blended toward white by
/// each one's fill, then the fill faded. The palette is looked up once, since no
/// projectile's step changes it; without a camera nothing is tinted.
class projectile_tint {
  public:
    explicit projectile_tint(world& w);
    /// Tints e and fades its fill.
    void apply(entity& e) const {
        // Never flashed, or back from a flash exactly: the blend would give the colour
        // itself, and there is nothing to fade.
        if (e.fill == 1) {
            if (found_) e.tint = colour_;
            return;
        }
        if (found_) e.tint = flash_tint(colour_, e.fill);
        fade(e.fill);
    }

  private:
    colour colour_;
    bool found_ = false;
};

/// Flies straight; the commonest projectile.
class projectile_basic final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_basic; ///< its kind

    void create(world& w) override;
    /// The step of a run of them, sharing one look-up of the palette.
    static void step_run(world& w, const entity_run& run);
};

/// Creates a straight projectile at p flying at heading h and speed v, drawn along h.
projectile_basic& fire_basic(world& w, vec2 p, double h, double v);
/// The same when the heading's cosine and sine are already known.
projectile_basic& fire_basic(world& w, vec2 p, const turn& h, double v);

} // namespace gyre
