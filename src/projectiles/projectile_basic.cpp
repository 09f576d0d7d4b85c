/*
 * Creates straight projectiles and steps them in runs. Each run looks the palette up once, then
 * tints every projectile before testing its distance and removing it if it is too far out.
 */
#include "projectiles/projectile_basic.h"
#include "core/field.h"
#include "core/world.h"

namespace gyre {

projectile_tint::projectile_tint(world& w) {
    // Without a palette found_ stays false, and apply then leaves the tint alone but still fades
    // the fill.
    if (const field_palette* colours = w.first<field_palette>()) {
        colour_ = colours->slot(slot_projectile);
        found_ = true;
    }
}

void projectile_basic::create(world&) {
    fill = 1;
}

void projectile_basic::step_run(world& w, const entity_run& run) {
    const projectile_tint tint(w);
    run.each<projectile_basic>([&](projectile_basic& b) {
        tint.apply(b);
        if (beyond_outer_limit(b)) w.remove(b);
    });
}

projectile_basic& fire_basic(world& w, vec2 p, double h, double v) {
    // Its first motion and its first box need the heading's cosine and sine anyway.
    return fire_basic(w, p, turn_of(h), v);
}

projectile_basic& fire_basic(world& w, vec2 p, const turn& h, double v) {
    auto& b = w.create<projectile_basic>(p.x, p.y);
    b.set_display_turn(h);
    b.set_motion(h, v);
    return b;
}

} // namespace gyre
