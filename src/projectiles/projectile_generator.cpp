/*
 * Moves an emitter on the polar motion it shares with other projectiles and fires bursts from its
 * timer. Each burst spreads its shots evenly over a full turn, then shifts the offset for the next
 * one and sets the timer again.
 */
#include "projectiles/projectile_generator.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "projectiles/projectile_basic.h"
#include <cmath>

namespace gyre {

void projectile_generator_1::create(world&) {
    fill = 1;
    scale_x = scale_y = 0.08;
    polar = polar_fields{};
    sh_sides = 2;
    sh_interval = 100;
    sh_start = 100;
    sh_offset = 0;
    sh_off_mod = 0;
    sh_speed = 2;
    timer0 = static_cast<int>(sh_start);
    // Stands in until the first step, which takes the heading from the polar angle instead.
    display_angle = heading(pos(), sphere_position);
}

void projectile_generator_1::step(world& w) {
    polar_step(w, *this, polar, true);
}

void projectile_generator_1::timer(world& w) {
    const double g = display_angle;
    const vec2 from = pos();
    // A burst of no sides (or a negative count) would never end; it fires nothing.
    if (sh_sides > 0 && std::isfinite(sh_sides)) {
        const double turn = 360.0 / sh_sides;
        // Tolerant: thirteen additions of 360 / 13 fall just short of 360.
        for (double m = 0; lt(m, 360); m += turn) {
            // With two sides, no offset and g = 0 the shots leave at -90 and 90, square to the
            // line to the sphere.
            const double h = sh_offset + m + g - 90;
            fire_basic(w, from, h, sh_speed);
        }
    }
    sh_offset += sh_off_mod;
    timer0 = static_cast<int>(std::lround(sh_interval));
}

void projectile_generator_1::fields(field_sink& out) const {
    polar.write(out);
    out.field("sh_sides", sh_sides);
    out.field("sh_interval", sh_interval);
    out.field("sh_start", sh_start);
    out.field("sh_offset", sh_offset);
    out.field("sh_off_mod", sh_off_mod);
    out.field("sh_speed", sh_speed);
}

} // namespace gyre
