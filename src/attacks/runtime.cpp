#include "attacks/runtime.h"
#include "core/field.h"
#include "core/world.h"
#include "playfield/player.h"
#include "presentation/palette.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_basic.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"

namespace gyre {

namespace {

double base_of(world& w, const working_fields& sphere, base_angle base) {
    if (base == base_angle::marker) {
        const player* p = w.first<player>();
        return p ? p->angle_offset : 0;
    }
    return sphere.offset;
}

void give(polar_fields& p, launch_field f, double v) {
    switch (f) {
    case launch_field::d_speed:
        p.d_speed = v;
        break;
    case launch_field::a_speed:
        p.a_speed = v;
        break;
    case launch_field::facc:
        p.facc = v;
        break;
    case launch_field::ftr:
        p.ftr = v;
        break;
    case launch_field::bacc:
        p.bacc = v;
        break;
    case launch_field::btr:
        p.btr = v;
        break;
    case launch_field::cwacc:
        p.cwacc = v;
        break;
    case launch_field::cwtr:
        p.cwtr = v;
        break;
    case launch_field::ccacc:
        p.ccacc = v;
        break;
    case launch_field::cctr:
        p.cctr = v;
        break;
    default:
        break;
    }
}

// The fields an emitter has beyond the polar ones.
void give(projectile_generator_1& g, launch_field f, double v) {
    switch (f) {
    case launch_field::sh_offset:
        g.sh_offset = v;
        break;
    case launch_field::sh_interval:
        g.sh_interval = v;
        break;
    case launch_field::sh_speed:
        g.sh_speed = v;
        break;
    default:
        give(g.polar, f, v);
        break;
    }
}

// Any other kind a launch makes has the polar fields alone.
template <class T> void give(T& e, launch_field f, double v) {
    give(e.polar, f, v);
}

template <class T> T& launch_one(world& w, const polar_launch& l, double p) {
    const vec2 at = polar(sphere_position, emission_radius, p);
    T& e = w.create<T>(at.x, at.y);
    e.polar.central_distance = l.distance;
    e.polar.angle_offset = p;
    for (const field_value& f : l.fields) give(e, f.field, f.value);
    return e;
}

/// The kinds a polar launch can make, each a class with `polar_fields polar`.
template <class... T> struct kind_list {
    /// Whether k is one of them.
    static constexpr bool holds(kind_id k) { return ((k == T::kind_of) || ...); }
    /// Launches one of kind k at polar angle p; null for a kind not listed.
    static entity* launch(world& w, kind_id k, const polar_launch& l, double p) {
        entity* e = nullptr;
        ((k == T::kind_of && (e = &launch_one<T>(w, l, p))) || ...);
        return e;
    }
};
using launched_kinds = kind_list<projectile_rotator, projectile_generator_1, projectile_reverse>;

struct operation_runner {
    world& w;
    working_fields& sphere;

    void operator()(const sound_cue& c) const { w.ports().sound.play(c.name); }
    void operator()(const flash_cue& c) const { apply_flash(w, c.which); }
    void operator()(const set_field& s) const {
        if (s.field == sphere_field::offset) sphere.offset = s.value;
        if (s.field == sphere_field::off_mod) sphere.off_mod = s.value;
    }
    void operator()(const turn_offset&) const { sphere.offset += sphere.off_mod; }
    void operator()(const ring_emission& r) const {
        sphere.shoot_speed = r.speed;
        const double base = base_of(w, sphere, r.base);
        for (double m : r.angles) {
            sphere.modifier = m;
            const double p = base + m;
            // One sine and cosine serve the heading out, -p, and the emission point at p,
            // whose cosine is the same and whose sine the opposite. (Where one is zero its
            // sign may differ, which adding it to the sphere's position does not show.)
            const turn out = turn_of(-p);
            const vec2 at{sphere_position.x + emission_radius * out.c,
                          sphere_position.y - emission_radius * out.s};
            auto& b = fire_basic(w, at, out, sphere.shoot_speed);
            sphere.shoot = b.id;
        }
    }
    void operator()(const polar_launch& l) const {
        const double base = sphere.offset;
        for (double m : l.angles) {
            sphere.modifier = m;
            const double p = base + m;
            if (entity* e = launched_kinds::launch(w, l.kind, l, p)) sphere.shoot = e->id;
        }
    }
};

} // namespace

bool launchable(kind_id k) {
    return launched_kinds::holds(k);
}

void apply_flash(world& w, flash_kind which) {
    auto set = [&w](kind_id family, double amount) {
        w.each(family, [amount](entity& e) { e.fill = amount; });
    };
    switch (which) {
    case flash_kind::particle:
        set(kind_id::hexagon_particle, particle_flash);
        break;
    case flash_kind::soft_particle:
        set(kind_id::hexagon_particle, soft_particle_flash);
        break;
    case flash_kind::hazard:
        set(kind_id::hazard_parent, hazard_flash);
        break;
    case flash_kind::basic:
        set(kind_id::projectile_basic, basic_flash);
        break;
    case flash_kind::death:
        set(kind_id::projectile_basic, death_flash);
        break;
    }
}

void run_moment(world& w, working_fields& sphere, const moment& m) {
    const operation_runner run{w, sphere};
    for (const operation& op : m.ops) std::visit(run, op);
}

} // namespace gyre
