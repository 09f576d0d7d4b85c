#pragma once
// Inputs that click on the field's entities and put hazards where they hurt.
#include "core/world.h"
#include "playfield/player.h"
#include "projectiles/projectile_basic.h"

namespace gyre::testing {

/// An input that releases the left button over the first living entity of a kind,
/// as a player's click on it does; the pointer stays at the origin when there is none.
inline input_frame click_on(world& w, kind_id k) {
    input_frame in;
    in.released = true;
    if (const entity* e = w.first_of(k)) in.pointer = e->pos();
    return in;
}

/// An input in which key k goes down: pressed at this step and held.
inline input_frame pressing(key k) {
    input_frame in;
    in.held = in.pressed = input_frame::bit(k);
    return in;
}

/// A still straight projectile right on the marker: the next contact phase touches it.
inline projectile_basic& hazard_on_marker(world& w) {
    const player& p = *w.first<player>();
    return fire_basic(w, p.pos(), 0, 0);
}

} // namespace gyre::testing
