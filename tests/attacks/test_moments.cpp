// Every attack's moments run on a quiet field and are checked against what their
// operations mean: what each moment creates, where and with which fields, the sounds it
// plays and the flashes it gives; and, through the sphere, when each moment runs.
#include "attacks/runtime.h"
#include "core/field.h"
#include "presentation/palette.h"
#include "projectiles/projectile_basic.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "support/attack_run.h"
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace gyre {
namespace {

using testing::attack_run;
using testing::game;

// An entity's own fields, as the trace shows them.
struct field_map final : field_sink {
    std::map<std::string, double> values;
    void field(std::string_view name, double value) override { values[std::string(name)] = value; }
};
std::map<std::string, double> fields_of(const entity& e) {
    field_map m;
    e.fields(m);
    m.values.erase("marker"); // a reverse projectile's warning marker, checked apart
    return m.values;
}

// The entity field a launch word sets: each word is the name of its field.
std::string field_name(enum launch_field f) {
    static const char* const names[] = {"d_speed",   "a_speed",     "facc",    "ftr",   "bacc",
                                        "btr",       "cwacc",       "cwtr",    "ccacc", "cctr",
                                        "sh_offset", "sh_interval", "sh_speed"};
    return names[static_cast<std::size_t>(f)];
}

// The fields a polar kind has when it is created, before a launch gives it any.
std::map<std::string, double> creation_fields(kind_id kind) {
    game scratch;
    entity* e = nullptr;
    if (kind == kind_id::projectile_rotator) e = &scratch.w.create<projectile_rotator>(0, 0);
    if (kind == kind_id::projectile_reverse) e = &scratch.w.create<projectile_reverse>(0, 0);
    if (kind == kind_id::projectile_generator_1)
        e = &scratch.w.create<projectile_generator_1>(0, 0);
    return e ? fields_of(*e) : std::map<std::string, double>{};
}

// The group a flash reaches and the fill it gives.
std::pair<kind_id, double> flash_of(flash_kind k) {
    switch (k) {
    case flash_kind::particle:
        return {kind_id::hexagon_particle, particle_flash};
    case flash_kind::soft_particle:
        return {kind_id::hexagon_particle, soft_particle_flash};
    case flash_kind::hazard:
        return {kind_id::hazard_parent, hazard_flash};
    case flash_kind::basic:
        return {kind_id::projectile_basic, basic_flash};
    case flash_kind::death:
        return {kind_id::projectile_basic, death_flash};
    }
    return {kind_id::count, 1};
}

// What one created entity should be: made by which operation, of which kind, at which
// polar angle (relative value m from base), and with which fields.
struct expected {
    std::size_t op;
    kind_id kind;
    double p;
    double m;
    double speed = 0;                     // a straight projectile's
    std::map<std::string, double> fields; // a polar projectile's
};

// The sphere's working fields as the moments leave them.
struct working {
    double offset, off_mod, modifier, shoot_speed;
};

// What a moment's operations say it does, worked out from the words alone.
struct prediction {
    std::vector<expected> made;
    std::vector<std::string> sounds;
    std::vector<std::pair<std::size_t, flash_kind>> flashes; // with the operation's place
};

prediction predict(const moment& m, working& s, double marker_angle,
                   const std::map<kind_id, std::map<std::string, double>>& creation) {
    prediction out;
    for (std::size_t i = 0; i < m.ops.size(); ++i) {
        const operation& op = m.ops[i];
        if (const auto* c = std::get_if<sound_cue>(&op)) out.sounds.emplace_back(c->name);
        if (const auto* f = std::get_if<flash_cue>(&op)) out.flashes.emplace_back(i, f->which);
        if (const auto* f = std::get_if<set_field>(&op))
            (f->field == sphere_field::offset ? s.offset : s.off_mod) = f->value;
        if (std::holds_alternative<turn_offset>(op)) s.offset += s.off_mod;
        if (const auto* r = std::get_if<ring_emission>(&op)) {
            const double base = r->base == base_angle::marker ? marker_angle : s.offset;
            s.shoot_speed = r->speed;
            for (double a : r->angles) {
                out.made.push_back({i, kind_id::projectile_basic, base + a, a, r->speed, {}});
                s.modifier = a;
            }
        }
        if (const auto* l = std::get_if<polar_launch>(&op)) {
            for (double a : l->angles) {
                auto want = creation.at(l->kind);
                want["central_distance"] = l->distance;
                want["angle_offset"] = s.offset + a;
                for (const field_value& f : l->fields) want[field_name(f.field)] = f.value;
                out.made.push_back({i, l->kind, s.offset + a, a, 0, std::move(want)});
                s.modifier = a;
            }
        }
    }
    return out;
}

TEST(moments, every_moment_creates_plays_and_flashes_what_its_operations_say) {
    std::map<kind_id, std::map<std::string, double>> creation;
    for (kind_id k : {kind_id::projectile_rotator, kind_id::projectile_reverse,
                      kind_id::projectile_generator_1})
        creation[k] = creation_fields(k);
    for (const attack& a : attack_catalogue()) {
        attack_run run;
        world& w = run.g.w;
        evilsphere& sphere = run.sphere();
        // Left over by an earlier attack: nothing below may depend on them.
        sphere.offset = 77;
        sphere.off_mod = 7;
        sphere.modifier = -3;
        sphere.shoot_speed = 9;
        working model{77, 7, -3, 9};
        // One of each hazard from before, so each flash shows which group it reaches.
        w.create<projectile_basic>(100, 100);
        w.create<projectile_rotator>(200, 100);
        w.create<projectile_reverse>(300, 100);
        w.create<projectile_generator_1>(400, 100);
        for (std::size_t i = 0; i < a.moments.size(); ++i) {
            const std::string at = std::string(a.name) + " moment " + std::to_string(i);
            // The marker moves between moments: aimed rings follow it, the rest must not.
            run.marker().angle_offset = 140 + 37.5 * static_cast<double>(i);
            for (entity* e : w.entities()) e->fill = 1;
            const std::size_t before = w.entities().size();
            const std::uint64_t shoot_before = sphere.shoot;
            run.g.sound.begin_step(w.step_number());
            const prediction want =
                predict(a.moments[i], model, run.marker().angle_offset, creation);
            run_moment(w, sphere, a.moments[i]);

            EXPECT_EQ(run.g.sound.step_names(), want.sounds) << at;

            // The new entities in creation order: each emission's, a reverse projectile's
            // warning marker right behind it.
            std::vector<const entity*> made;
            std::vector<std::size_t> made_by(w.entities().size(), SIZE_MAX);
            for (std::size_t k = before; k < w.entities().size(); ++k) {
                const entity* e = w.entities()[k];
                if (e->kind == kind_id::projectile_marker) {
                    ASSERT_FALSE(made.empty()) << at;
                    EXPECT_EQ(made.back()->kind, kind_id::projectile_reverse) << at;
                    EXPECT_EQ(static_cast<const projectile_reverse*>(made.back())->marker.id(),
                              e->id)
                        << at;
                    made_by[k] = want.made[made.size() - 1].op;
                    continue;
                }
                made.push_back(e);
                if (made.size() <= want.made.size()) made_by[k] = want.made[made.size() - 1].op;
            }
            ASSERT_EQ(made.size(), want.made.size()) << at;
            for (std::size_t k = 0; k < made.size(); ++k) {
                const entity& e = *made[k];
                const expected& x = want.made[k];
                const std::string one = at + " angle " + std::to_string(x.p);
                ASSERT_EQ(e.kind, x.kind) << one;
                const vec2 from = polar(sphere_position, emission_radius, x.p);
                EXPECT_NEAR(e.x, from.x, 1e-9) << one;
                EXPECT_NEAR(e.y, from.y, 1e-9) << one;
                if (x.kind == kind_id::projectile_basic) {
                    EXPECT_NEAR(e.move_direction, -x.p, 1e-9) << one;
                    EXPECT_EQ(e.display_angle, e.move_direction) << one;
                    EXPECT_EQ(e.move_speed, x.speed) << one;
                } else {
                    EXPECT_EQ(fields_of(e), x.fields) << one;
                }
            }

            // Each flash reaches its group as it stands at that point of the moment:
            // what the moment created after it keeps its own fill.
            for (std::size_t k = 0; k < w.entities().size(); ++k) {
                const entity& e = *w.entities()[k];
                if (e.dead) continue;
                const std::size_t born = k < before ? 0 : made_by[k];
                double fill = 1;
                for (const auto& [place, which] : want.flashes) {
                    const auto [family, amount] = flash_of(which);
                    if ((k < before || born < place) && kind_is(e.kind, family)) fill = amount;
                }
                EXPECT_EQ(e.fill, fill) << at << ": a " << static_cast<int>(e.kind);
            }

            // The working fields, as the trace shows them.
            EXPECT_EQ(sphere.offset, model.offset) << at;
            EXPECT_EQ(sphere.off_mod, model.off_mod) << at;
            EXPECT_EQ(sphere.modifier, model.modifier) << at;
            EXPECT_EQ(sphere.shoot_speed, model.shoot_speed) << at;
            EXPECT_EQ(sphere.shoot, made.empty() ? shoot_before : made.back()->id) << at;
        }
    }
}

// Polar projectiles and, where no emitter adds its own, straight ones created in a step.
int created_by_moments(const world& w, bool count_straight) {
    int n = 0;
    for (kind_id k : {kind_id::projectile_rotator, kind_id::projectile_reverse,
                      kind_id::projectile_generator_1})
        n += w.created_in_step()[index_of(k)];
    if (count_straight) n += w.created_in_step()[index_of(kind_id::projectile_basic)];
    return n;
}

TEST(moments, the_sphere_runs_each_moment_once_at_its_offset_and_none_after_the_last) {
    for (const attack& a : attack_catalogue()) {
        bool emitters = false;
        std::map<int, const moment*> at_offset;
        for (const moment& m : a.moments) {
            at_offset[m.offset] = &m;
            for (const operation& op : m.ops)
                if (const auto* l = std::get_if<polar_launch>(&op))
                    emitters = emitters || l->kind == kind_id::projectile_generator_1;
        }
        attack_run run;
        run.sphere().start_attack(a);
        // Started outside a step: its first moment runs in the next step's attack phase,
        // the moment of offset k in the step k after that.
        for (int position = 0; position < 400; ++position) {
            run.g.run(1);
            const std::string at = std::string(a.name) + " position " + std::to_string(position);
            std::vector<std::string> sounds;
            int made = 0;
            if (const auto it = at_offset.find(position); it != at_offset.end()) {
                for (const operation& op : it->second->ops) {
                    if (const auto* c = std::get_if<sound_cue>(&op)) sounds.emplace_back(c->name);
                    if (const auto* r = std::get_if<ring_emission>(&op); r && !emitters)
                        made += static_cast<int>(r->angles.size());
                    if (const auto* l = std::get_if<polar_launch>(&op))
                        made += static_cast<int>(l->angles.size());
                }
            }
            ASSERT_EQ(run.g.sound.step_names(), sounds) << at;
            ASSERT_EQ(created_by_moments(run.g.w, !emitters), made) << at;
        }
        EXPECT_EQ(run.sphere().attack_position, 400) << a.name;
    }
}

// How far an entity stands from the sphere: by its polar fields where it has them, since a
// reverse projectile is created at an emission point and placed only in its first step.
double distance_of(const entity& e) {
    switch (e.kind) {
    case kind_id::projectile_rotator:
        return static_cast<const projectile_rotator&>(e).polar.central_distance;
    case kind_id::projectile_reverse:
        return static_cast<const projectile_reverse&>(e).polar.central_distance;
    case kind_id::projectile_generator_1:
        return static_cast<const projectile_generator_1&>(e).polar.central_distance;
    default:
        return std::hypot(e.x - sphere_position.x, e.y - sphere_position.y);
    }
}

TEST(moments, every_projectile_a_run_attack_launches_passes_the_orbit_before_it_goes) {
    for (const attack& a : attack_catalogue()) {
        if (&a == &title_heartbeat()) continue;
        bool emitters = false;
        for (const moment& m : a.moments)
            for (const operation& op : m.ops)
                if (const auto* l = std::get_if<polar_launch>(&op))
                    emitters = emitters || l->kind == kind_id::projectile_generator_1;
        attack_run run;
        world& w = run.g.w;
        struct tracked {
            double first = -1; // the distance after its first step
            bool passed = false;
        };
        std::map<std::uint64_t, tracked> flying;
        const auto watch = [&](const entity& e) {
            // An emitter's bursts are its own; only what the moments launch is followed.
            const bool launched = e.kind == kind_id::projectile_rotator ||
                                  e.kind == kind_id::projectile_reverse ||
                                  e.kind == kind_id::projectile_generator_1 ||
                                  (e.kind == kind_id::projectile_basic && !emitters);
            if (launched) flying.emplace(e.id, tracked{});
        };
        run.sphere().start_attack(a);
        int launched = 0;
        for (int step = 0; step < 3000; ++step) {
            const std::size_t before = w.entities().size();
            run.g.run(1);
            for (std::size_t k = before; k < w.entities().size(); ++k) watch(*w.entities()[k]);
            std::map<std::uint64_t, const entity*> alive;
            for (const entity* e : w.entities())
                if (!e->dead) alive[e->id] = e;
            for (auto it = flying.begin(); it != flying.end();) {
                tracked& t = it->second;
                const auto found = alive.find(it->first);
                if (found == alive.end()) {
                    EXPECT_TRUE(t.passed) << a.name << ": a projectile went without passing";
                    ++launched;
                    it = flying.erase(it);
                    continue;
                }
                const double d = distance_of(*found->second);
                if (t.first < 0) t.first = d;
                t.passed = t.passed || (t.first < orbit_radius) != (d < orbit_radius);
                ++it;
            }
            if (flying.empty() && run.sphere().attack_position > a.moments.back().offset) break;
        }
        EXPECT_TRUE(flying.empty()) << a.name << ": " << flying.size() << " still flying";
        EXPECT_GT(launched, 0) << a.name;
    }
}

} // namespace
} // namespace gyre
