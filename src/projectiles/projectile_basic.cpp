#include "projectiles/projectile_basic.h"
#include "core/numbers.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/field.h"
#include "presentation/sprites.h"
#include <algorithm>

namespace gyre {

bool beyond_outer_limit_near_it(const entity& e) {
    // The sphere never turns or scales, so its box needs no trigonometry.
    static const box sphere_box =
        sprite_box(sprite_of(sprite_id::sphere), sphere_position, 0, 1, 1);
    // The box's gap is within the reach of the origin's gap, and no smaller than the
    // gap of the square the reach spans. Only in the thin band where those two bounds
    // disagree does the turned box have to be worked out. The margin keeps rounding in
    // the bounds from deciding a case the exact test would decide otherwise.
    constexpr double margin = 1e-6;
    const double r = e.reach();
    const double gx = std::max({0.0, sphere_box.left - e.x, e.x - sphere_box.right});
    const double gy = std::max({0.0, sphere_box.top - e.y, e.y - sphere_box.bottom});
    const double near = outer_removal_limit - r - margin;
    if (near >= 0 && gx * gx + gy * gy <= near * near) return false;
    const double sx = std::max(0.0, gx - r), sy = std::max(0.0, gy - r);
    const double far = outer_removal_limit + tolerance + margin;
    if (sx * sx + sy * sy > far * far) return true;
    return gt(box_gap(e.bounds(), sphere_box), outer_removal_limit);
}

projectile_colour::projectile_colour(world& w) {
    if (const camera* cam = w.first<camera>()) {
        colour_ = cam->slot(slot_projectile);
        found_ = true;
    }
}

void tint_projectile(world& w, entity& e) {
    tint_projectile(projectile_colour(w).get(), e);
}

void projectile_basic::create(world&) {
    sprite = &sprite_of(sprite_id::projectile_basic);
    fill = 1;
}

namespace {

void step_basic(world& w, const colour* slot_colour, projectile_basic& b) {
    tint_projectile(slot_colour, b);
    if (beyond_outer_limit(b)) w.remove(b);
}

} // namespace

void projectile_basic::step(world& w) {
    step_basic(w, projectile_colour(w).get(), *this);
}

void projectile_basic::step_run(world& w, const entity_run& run) {
    const projectile_colour c(w);
    run.each<projectile_basic>([&](projectile_basic& b) { step_basic(w, c.get(), b); });
}

projectile_basic& fire_basic(world& w, vec2 p, double h, double v) {
    auto& b = w.create<projectile_basic>(p.x, p.y);
    b.display_angle = h;
    b.move_direction = h;
    b.move_speed = v;
    return b;
}

} // namespace gyre
