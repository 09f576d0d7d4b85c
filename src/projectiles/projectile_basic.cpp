#include "projectiles/projectile_basic.h"
#include "core/numbers.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/field.h"
#include "presentation/sprites.h"

namespace gyre {

bool beyond_outer_limit(const entity& e) {
    // The gap between two boxes is never more than the distance between points inside
    // them, such as the two origins: within the limit of the sphere's centre, nothing
    // more need be worked out.
    const double dx = e.x - sphere_position.x, dy = e.y - sphere_position.y;
    if (dx * dx + dy * dy <= outer_removal_limit * outer_removal_limit) return false;
    // The sphere never turns or scales, so its box needs no trigonometry.
    const box sphere_box = sprite_box(sprite_of(sprite_id::sphere), sphere_position, 0, 1, 1);
    return gt(box_gap(e.bounds(), sphere_box), outer_removal_limit);
}

void tint_projectile(world& w, entity& e) {
    if (const camera* cam = w.first<camera>())
        e.tint = flash_tint(cam->slot(slot_projectile), e.fill);
    fade(e.fill);
}

void projectile_basic::create(world&) {
    sprite = &sprite_of(sprite_id::projectile_basic);
    fill = 1;
}

void projectile_basic::step(world& w) {
    tint_projectile(w, *this);
    if (beyond_outer_limit(*this)) w.remove(*this);
}

projectile_basic& fire_basic(world& w, vec2 p, double h, double v) {
    auto& b = w.create<projectile_basic>(p.x, p.y);
    b.display_angle = h;
    b.move_direction = h;
    b.move_speed = v;
    return b;
}

} // namespace gyre
