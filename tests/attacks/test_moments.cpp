// Every attack's moments run on a quiet field and are checked against what their
// operations mean: what each moment creates, where and with which fields, the sounds it
// plays and the flashes it gives; and, through the sphere, when each moment runs.
#include "attacks/pack_reader.h"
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

// One moment of a one-attack pack, run as the sphere runs it on a quiet field.
struct one_moment {
    std::shared_ptr<const pack> p;
    attack_run run;
    std::size_t before = 0;

    explicit one_moment(const std::string& ops, double marker_angle = 140) {
        const pack_reading r = read_pack("[pack]\nid = \"m\"\nname = \"M\"\nversion = \"1\"\n"
                                         "author = \"t\"\nformat = 1\n[[attack]]\nname = \"a\"\n"
                                         "moments = [{ at = 0, do = [" +
                                             ops + "] }]\n",
                                         "m.gyre-pack", builtin_pack().get());
        for (const pack_error& e : r.errors) ADD_FAILURE() << describe(e, "m.gyre-pack");
        p = r.read;
        // Left over by an earlier attack: nothing below may depend on them but turn.
        run.sphere().offset = 77;
        run.sphere().off_mod = 7;
        run.marker().angle_offset = marker_angle;
        for (entity* e : run.g.w.entities()) e->fill = 1;
        before = run.g.w.entities().size();
        run.g.sound.begin_step(run.g.w.step_number());
        if (p) run_moment(run.g.w, run.sphere(), p->by_name("a")->moments.at(0));
    }
    // What the moment created, in creation order.
    std::vector<const entity*> made() const {
        std::vector<const entity*> out;
        for (std::size_t k = before; k < run.g.w.entities().size(); ++k)
            out.push_back(run.g.w.entities()[k]);
        return out;
    }
};

TEST(moments, a_ring_fires_straight_projectiles_from_the_emission_circle_at_its_speed) {
    struct row {
        const char* ops;
        std::vector<double> angles; // polar angles of what it made, in order
        double speed;
    } rows[] = {
        {R"({ offset = 10 }, { ring = [0, 90], speed = 3 })", {10, 100, 190, 280}, 3},
        // Aimed: from the marker's angle, whatever the sphere's offset.
        {R"({ ring = [0, 180], speed = 5, aim = "marker" })", {140, 320}, 5},
        // A turn adds off_mod to the offset left by the attack before: 77 + 7.
        {R"("turn", { ring = [0, 120], speed = 2 })", {84, 204, 324}, 2},
        {R"({ offset = 0 }, { ring = { start = -10, step = 5, end = 11, skip = [[-5, 5]] }, speed = 4 })",
         {350, 5, 10},
         4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.ops);
        one_moment m(r.ops);
        const auto made = m.made();
        ASSERT_EQ(made.size(), r.angles.size());
        for (std::size_t k = 0; k < made.size(); ++k) {
            ASSERT_EQ(made[k]->kind, kind_id::projectile_basic);
            // At the emission point of its angle, heading straight out.
            const vec2 from = polar(sphere_position, emission_radius, r.angles[k]);
            EXPECT_NEAR(made[k]->x, from.x, 1e-6) << k;
            EXPECT_NEAR(made[k]->y, from.y, 1e-6) << k;
            EXPECT_NEAR(std::remainder(made[k]->move_direction + r.angles[k], 360), 0, 1e-6) << k;
            EXPECT_EQ(made[k]->move_speed, r.speed);
        }
        EXPECT_EQ(m.run.sphere().shoot, made.back()->id);
        EXPECT_EQ(m.run.sphere().shoot_speed, r.speed);
    }
}

TEST(moments, a_launch_gives_each_polar_projectile_its_fields_one_launch_for_each_value) {
    one_moment m(
        R"({ offset = 0 }, { launch = "projectile_rotator", angles = [30, 120], d_speed = 4, facc = 0.5, a_speed = [0.2, -0.2] })");
    const auto made = m.made();
    ASSERT_EQ(made.size(), 6u);
    const double a_speeds[] = {0.2, 0.2, 0.2, -0.2, -0.2, -0.2};
    const double angles[] = {30, 150, 270, 30, 150, 270};
    for (std::size_t k = 0; k < 6; ++k) {
        ASSERT_EQ(made[k]->kind, kind_id::projectile_rotator);
        const auto f = fields_of(*made[k]);
        EXPECT_EQ(f.at("d_speed"), 4);
        EXPECT_EQ(f.at("facc"), 0.5);
        EXPECT_EQ(f.at("a_speed"), a_speeds[k]) << k;
        EXPECT_EQ(f.at("central_distance"), emission_radius);
        EXPECT_EQ(f.at("angle_offset"), angles[k]) << k;
    }
    // An emitter's own fields, and a reverse projectile from afar with its warning behind it.
    one_moment g(
        R"({ offset = 0 }, { launch = "projectile_generator_1", angles = [90, 360], sh_offset = 45, sh_interval = 30, sh_speed = 6 })");
    ASSERT_EQ(g.made().size(), 1u);
    const auto gf = fields_of(*g.made()[0]);
    EXPECT_EQ(gf.at("sh_offset"), 45);
    EXPECT_EQ(gf.at("sh_interval"), 30);
    EXPECT_EQ(gf.at("sh_speed"), 6);
    one_moment r(
        R"({ offset = 0 }, { launch = "projectile_reverse", angles = [0, 180], distance = 2000, d_speed = -4 })");
    const auto back = r.made();
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0]->kind, kind_id::projectile_reverse);
    EXPECT_EQ(back[1]->kind, kind_id::projectile_marker);
    EXPECT_EQ(static_cast<const projectile_reverse*>(back[0])->marker.id(), back[1]->id);
    EXPECT_EQ(fields_of(*back[2]).at("central_distance"), 2000);
}

TEST(moments, sounds_play_in_order_and_a_flash_reaches_only_what_stood_before_it) {
    one_moment m(
        R"({ sound = "kick" }, "basic", { offset = 0 }, { ring = [0, 180], speed = 4 }, { sound = "snare" }, "particle")");
    EXPECT_EQ(m.run.g.sound.step_names(), (std::vector<std::string>{"kick", "snare"}));
    for (const entity* e : m.made()) EXPECT_EQ(e->fill, 1) << "made after the flash of basics";
    bool hexagon = false;
    for (const entity* e : m.run.g.w.entities())
        if (e->kind == kind_id::hexagon_particle) {
            hexagon = true;
            EXPECT_EQ(e->fill, particle_flash);
        }
    EXPECT_TRUE(hexagon);
    one_moment after(R"({ offset = 0 }, { ring = [0, 180], speed = 4 }, "hazard")");
    for (const entity* e : after.made()) EXPECT_EQ(e->fill, hazard_flash);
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
