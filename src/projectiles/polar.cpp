#include "projectiles/polar.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "presentation/sprites.h"
#include "projectiles/projectile_basic.h"
#include <array>
#include <span>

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

namespace {

// Places an entity from its polar fields, given the sine and cosine of its polar angle and
// its heading back to the sphere, already wrapped.
[[gnu::always_inline]] inline void place_polar(entity& e, const polar_fields& p, sin_cos t,
                                               double wrapped_heading) {
    const double r = p.central_distance;
    const double c = t.c, s = t.s;
    e.place({sphere_position.x + r * c, sphere_position.y + r * s});
    // Its cosine and sine come from the same two numbers, without an atan2.
    if (r > 0)
        e.set_display_turn({wrapped_heading, -c, s});
    else if (r < 0)
        e.set_display_turn({wrapped_heading, c, -s});
    else
        e.set_display_turn({0.0, 1.0, 0.0});
}

// The heading back to the sphere before its wrap: 180 - a beyond the centre, -a on the far
// side of it (and 0 on it, where it is not used).
[[gnu::always_inline]] inline double heading_to_sphere(const polar_fields& p) {
    return p.central_distance > 0 ? 180.0 - p.angle_offset : -p.angle_offset;
}

// The step of a polar projectile up to its placement: motion, tint, and the outer removal
// limit on last step's position when `outer_limit`. False when it removed itself.
[[gnu::always_inline]] inline bool move_polar(world& w, const projectile_tint& tint, entity& e,
                                              polar_fields& p, bool outer_limit) {
    p.advance();
    tint.apply(e);
    if (outer_limit && beyond_outer_limit(e)) {
        w.remove(e);
        return false;
    }
    return true;
}

} // namespace

void place_polar(entity& e, const polar_fields& p) {
    place_polar(e, p, sin_cos_deg(p.angle_offset), wrap360(heading_to_sphere(p)));
}

bool polar_step(world& w, entity& e, polar_fields& p, bool outer_limit) {
    return polar_step(w, projectile_tint(w), e, p, outer_limit);
}

bool polar_step(world& w, const projectile_tint& tint, entity& e, polar_fields& p,
                bool outer_limit) {
    if (!move_polar(w, tint, e, p, outer_limit)) return false;
    place_polar(e, p);
    return true;
}

void projectile_rotator::create(world&) {
    sprite = &sprite_of(sprite_id::projectile_rotator);
    fill = 1;
    polar = polar_fields{};
}

void projectile_rotator::step(world& w) {
    polar_step(w, *this, polar, true);
}

void projectile_rotator::step_run(world& w, const entity_run& run) {
    const projectile_tint tint(w);
    // Eight at a time: the trigonometry and the wraps of the eight are worked out side by
    // side, four lanes at a time. Each petal takes the same steps in the same order as alone.
    constexpr std::size_t batch_size = 8, lanes = std::tuple_size_v<angle_quad>;
    run.each_batch<projectile_rotator, batch_size>([&](std::span<projectile_rotator* const> b) {
        std::array<bool, batch_size> stays{};
        for (std::size_t k = 0; k < b.size(); ++k)
            stays[k] = !b[k]->dead && move_polar(w, tint, *b[k], b[k]->polar, true);
        std::array<angle_quad, batch_size / lanes> angle{}, heading{}, s, c;
        for (std::size_t k = 0; k < b.size(); ++k) {
            angle[k / lanes][k % lanes] = b[k]->polar.angle_offset;
            heading[k / lanes][k % lanes] = heading_to_sphere(b[k]->polar);
        }
        for (std::size_t q = 0; q * lanes < b.size(); ++q) {
            sin_cos_deg(angle[q], s[q], c[q]);
            heading[q] = wrap360(heading[q]);
        }
        for (std::size_t k = 0; k < b.size(); ++k)
            if (stays[k]) {
                const std::size_t q = k / lanes, l = k % lanes;
                place_polar(*b[k], b[k]->polar, {s[q][l], c[q][l]}, heading[q][l]);
            }
    });
}

} // namespace gyre
