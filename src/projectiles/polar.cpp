#include "projectiles/polar.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "projectiles/projectile_basic.h"

namespace gyre {

namespace {

// One oscillator: the speed changes before it is used, and a switch happens in
// the step whose addition crosses the threshold.
void oscillate(double& speed, int& dir, double forward_acc, double forward_tr, double back_acc,
               double back_tr) {
    if (dir == 0) {
        speed += forward_acc;
        if (!eq(forward_tr, no_threshold) && gt(speed, forward_tr)) dir = 1;
    } else {
        speed += back_acc;
        if (!eq(back_tr, no_threshold) && lt(speed, back_tr)) dir = 0;
    }
}

} // namespace

void polar_fields::advance() {
    oscillate(d_speed, ddir, facc, ftr, bacc, btr);
    oscillate(a_speed, adir, cwacc, cwtr, ccacc, cctr);
    central_distance += d_speed;
    angle_offset += a_speed;
}

void polar_fields::write(field_sink& out) const {
    out.field("central_distance", central_distance);
    out.field("angle_offset", angle_offset);
    out.field("d_speed", d_speed);
    out.field("a_speed", a_speed);
    out.field("ddir", ddir);
    out.field("facc", facc);
    out.field("ftr", ftr);
    out.field("bacc", bacc);
    out.field("btr", btr);
    out.field("adir", adir);
    out.field("cwacc", cwacc);
    out.field("cwtr", cwtr);
    out.field("ccacc", ccacc);
    out.field("cctr", cctr);
}

void place_polar(entity& e, const polar_fields& p) {
    const double r = p.central_distance;
    const sin_cos t = sin_cos_deg(p.angle_offset);
    e.place({sphere_position.x + r * t.c, sphere_position.y + r * t.s});
    // The heading back to the sphere: 180 - a beyond the centre, -a on the far side of it.
    // Its cosine and sine come from the same two numbers, without an atan2.
    if (r > 0)
        e.set_display_turn({wrap360(180.0 - p.angle_offset), -t.c, t.s});
    else if (r < 0)
        e.set_display_turn({wrap360(-p.angle_offset), t.c, -t.s});
    else
        e.set_display_turn({0.0, 1.0, 0.0});
}

bool polar_step(world& w, entity& e, polar_fields& p, bool outer_limit) {
    return polar_step(w, projectile_tint(w), e, p, outer_limit);
}

bool polar_step(world& w, const projectile_tint& tint, entity& e, polar_fields& p,
                bool outer_limit) {
    p.advance();
    tint.apply(e);
    if (outer_limit && beyond_outer_limit(e)) {
        w.remove(e);
        return false;
    }
    place_polar(e, p);
    return true;
}

void projectile_rotator::create(world&) {
    fill = 1;
    polar = polar_fields{};
}

void projectile_rotator::step_run(world& w, const entity_run& run) {
    const projectile_tint tint(w);
    run.each<projectile_rotator>(
        [&](projectile_rotator& r) { polar_step(w, tint, r, r.polar, true); });
}

} // namespace gyre
