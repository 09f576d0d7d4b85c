/*
 * Steps a projectile along its polar path and drags a marker along at a fixed radius on the same
 * polar angle. The marker is made with the projectile and removed with it, and is reached through
 * a handle that is checked at each use.
 */
#include "projectiles/projectile_reverse.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "projectiles/projectile_basic.h"
#include <algorithm>

namespace gyre {

void projectile_reverse::create(world& w) {
    fill = 1;
    polar = polar_fields{};
    marker = handle<projectile_marker>(
        w, w.create<projectile_marker>(sphere_position.x, sphere_position.y));
}

void projectile_reverse::step(world& w) {
    // No outer removal limit: it starts beyond it.
    polar_step(w, *this, polar, false);
    if (projectile_marker* m = marker.get(w)) {
        m->place(gyre::polar(sphere_position, marker_radius, polar.angle_offset));
        m->display_angle = display_angle + 45;
        if (const field_palette* colours = w.first<field_palette>())
            m->tint = flash_tint(colours->slot(slot_projectile), fill);
        // At distance 2500 growth is 0 and the floors below apply; at 1500 it is 0.5, and at 600
        // it is 0.95.
        const double growth = (2500 - polar.central_distance) / 2000;
        m->scale_x = m->scale_y = std::max(0.1, growth);
        m->alpha = std::max(0.3, growth);
    }
    if (lt(polar.central_distance, arrival_distance)) {
        if (projectile_marker* m = marker.get(w)) w.remove(*m);
        w.remove(*this);
    }
}

void projectile_reverse::fields(field_sink& out) const {
    polar.write(out);
    out.field("marker", static_cast<double>(marker.id()));
}

} // namespace gyre
