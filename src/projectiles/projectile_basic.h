#pragma once
// The straight projectile: flies at the heading and speed its creator gives it.
#include "core/entity.h"

namespace gyre {

class world;

/// The removal distance: a projectile whose box is farther than this from the sphere's goes.
inline constexpr double outer_removal_limit = 1500;

/// Whether an entity's box stands beyond the outer removal limit from the sphere's box.
bool beyond_outer_limit(const entity& e);

/// The projectile colour of the current palette blended toward white by fill, then faded.
void tint_projectile(world& w, entity& e);

/// Flies straight; the commonest projectile.
class projectile_basic final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_basic; ///< its kind
    static constexpr std::uint16_t handler_mask = on_step;        ///< its handlers

    void create(world& w) override;
    void step(world& w) override;
};

/// Creates a straight projectile at p flying at heading h and speed v, drawn along h.
projectile_basic& fire_basic(world& w, vec2 p, double h, double v);

} // namespace gyre
