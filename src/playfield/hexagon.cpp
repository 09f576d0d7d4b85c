/*
 * Keeps drifting, spinning scenery around the sphere: scatter_hexagons creates the pieces at
 * random places, create draws each one's size, spin and drift, and step puts back those that
 * stray.
 */
#include "playfield/hexagon.h"
#include "core/field.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/sphere_gap.h"

namespace gyre {

void hexagon_particle::create(world& w) {
    random_engine& r = w.rng();
    scaling = r.random_range(0.2, 0.6);
    scale_x = scale_y = scaling;
    display_angle = r.random(360);
    // Between -1 and 1, so some spin each way.
    rot_spd = r.random(2) - 1;
    fill = 1;
    move_direction = r.random(360);
    move_speed = r.random(0.6) + 0.2;
}

void hexagon_particle::step(world& w) {
    if (gap_to_sphere_above(*this, hexagon_wrap_distance)) {
        angle_offset = w.rng().random(360);
        // The circle lies inside the wrap distance, so a hexagon just put back is not caught again
        // on the next step.
        place(polar(sphere_position, hexagon_wrap_radius, angle_offset));
    }
    if (const camera* cam = w.first<camera>()) tint = flash_tint(cam->slot(slot_hexagon), fill);
    fade(fill);
    display_angle += rot_spd;
}

void hexagon_particle::fields(field_sink& out) const {
    out.field("scaling", scaling);
    out.field("rot_spd", rot_spd);
    out.field("angle_offset", angle_offset);
}

void scatter_hexagons(world& w) {
    for (int i = 0; i < hexagon_count; ++i) {
        // Two draws in a row: the x first, then the y.
        const double x = w.rng().random(field_width);
        const double y = w.rng().random(field_height);
        w.create<hexagon_particle>(x, y);
    }
}

} // namespace gyre
