#include "attacks/runtime.h"
#include "attacks/tempo.h"
#include "core/field.h"
#include "core/handle.h"
#include "director/evilsphere.h"
#include "projectiles/projectile_basic.h"
#include "projectiles/projectile_generator.h"
#include "support/fixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace gyre {
namespace {

using testing::game;
using lf = enum launch_field; // the word, not the launch field of the title screen

// Launches one emitter at polar angle p as a galaxy ring does, with these fields.
projectile_generator_1& launch(game& g, double p, std::initializer_list<field_value> fields,
                               double distance = 500) {
    const moment m{0,
                   {set_field{sphere_field::offset, 0},
                    polar_launch{kind_id::projectile_generator_1, {p}, distance, fields}}};
    evilsphere& sphere = *g.w.first<evilsphere>();
    run_moment(g.w, sphere, m);
    for (entity* e : g.w.entities())
        if (e->id == sphere.shoot) return static_cast<projectile_generator_1&>(*e);
    throw std::logic_error("the launch made nothing");
}

// Runs one step and hands back the straight projectiles it created, in order.
std::vector<projectile_basic*> step_and_collect(game& g) {
    g.run(1);
    std::vector<projectile_basic*> made;
    g.w.each_of<projectile_basic>([&](projectile_basic& b) {
        if (b.born_step == g.w.step_number()) made.push_back(&b);
    });
    return made;
}

// The steps after the launch in which a burst left, over n steps.
std::vector<int> burst_steps(game& g, int n) {
    std::vector<int> at;
    for (int s = 1; s <= n; ++s)
        if (!step_and_collect(g).empty()) at.push_back(s);
    return at;
}

TEST(generator, first_burst_comes_100_steps_after_the_launch_whatever_it_sets) {
    struct row {
        const char* name;
        std::vector<field_value> fields;
        std::vector<int> bursts;
    };
    const row rows[] = {
        {"defaults", {}, {100, 200, 300}},
        {"every 40", {{lf::sh_interval, 40}, {lf::sh_speed, 8}}, {100, 140, 180, 220, 260, 300}},
        {"every 50", {{lf::sh_interval, 50}, {lf::sh_offset, 90}}, {100, 150, 200, 250, 300}},
        {"every 200", {{lf::sh_interval, 200}}, {100, 300}},
    };
    for (const row& r : rows) {
        game g;
        const moment m{0,
                       {set_field{sphere_field::offset, 0},
                        polar_launch{kind_id::projectile_generator_1, {90}, 500, r.fields}}};
        run_moment(g.w, *g.w.first<evilsphere>(), m);
        EXPECT_EQ(burst_steps(g, 300), r.bursts) << r.name;
    }
    // The first countdown is armed by the creation handler: a later sh_start is not read.
    game g;
    auto& e = launch(g, 90, {});
    EXPECT_EQ(e.timer0, 100);
    e.sh_start = 10;
    EXPECT_EQ(burst_steps(g, 150), std::vector<int>{100});
}

TEST(generator, burst_headings_are_measured_from_the_line_to_the_sphere) {
    struct row {
        double angle, sh_offset, sh_sides;
        std::vector<double> headings; // in firing order
    };
    std::vector<double> thirteen;
    for (int k = 0; k < 13; ++k) thirteen.push_back(k * 360.0 / 13);
    const row rows[] = {
        {90, 0, 2, {0, 180}},    // below the sphere: right, then left
        {90, 90, 2, {90, 270}},  // up at the sphere, then down away from it
        {30, 0, 2, {60, 240}},   // 90 - a and 270 - a
        {30, -45, 2, {15, 195}}, // turned back by the offset
        {90, 0, 3, {0, 120, 240}}, {90, 0, 13, thirteen},
    };
    for (const row& r : rows) {
        game g;
        auto& e = launch(g, r.angle, {{lf::sh_offset, r.sh_offset}, {lf::sh_speed, 5}});
        e.sh_sides = r.sh_sides;
        g.run(99);
        const vec2 from = e.pos();
        const auto shots = step_and_collect(g);
        ASSERT_EQ(shots.size(), r.headings.size()) << r.angle << " " << r.sh_sides;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const projectile_basic& b = *shots[i];
            EXPECT_NEAR(angle_difference(b.move_direction, r.headings[i]), 0, 1e-9)
                << r.angle << " " << r.sh_offset << " shot " << i;
            EXPECT_EQ(b.display_angle, b.move_direction);
            EXPECT_EQ(b.move_speed, 5);
            // Fired from where the emitter stood, then moved once.
            const vec2 moved = motion_step(b.move_direction, 5);
            EXPECT_NEAR(b.x - moved.x, from.x, 1e-9);
            EXPECT_NEAR(b.y - moved.y, from.y, 1e-9);
        }
    }
}

TEST(generator, a_moving_emitter_keeps_its_bursts_square_to_the_sphere) {
    // The spiral of att_galaxy_2: out by 4 and round by 0.3 a step, bursts every
    // 40 steps after the first, one shot at the sphere and one away from it.
    game g;
    auto& e = launch(g, 18,
                     {{lf::d_speed, 4},
                      {lf::a_speed, 0.3},
                      {lf::sh_offset, 90},
                      {lf::sh_interval, 40},
                      {lf::sh_speed, 8}});
    const handle<projectile_generator_1> h(g.w, e);
    int bursts = 0;
    for (int s = 1; s <= 260; ++s) {
        const vec2 from = e.pos();
        const auto shots = step_and_collect(g);
        ASSERT_NE(h.get(g.w), nullptr);
        if (shots.empty()) continue;
        ++bursts;
        EXPECT_EQ(s, 100 + 40 * (bursts - 1));
        ASSERT_EQ(shots.size(), 2u);
        const double at_sphere = heading(from, sphere_position);
        EXPECT_NEAR(angle_difference(shots[0]->move_direction, at_sphere), 0, 1e-9) << s;
        EXPECT_NEAR(angle_difference(shots[1]->move_direction, at_sphere + 180), 0, 1e-9) << s;
        for (const projectile_basic* b : shots) {
            EXPECT_EQ(b->move_speed, 8);
            EXPECT_NEAR(b->x - motion_step(b->move_direction, 8).x, from.x, 1e-9);
        }
        // Fired from last step's place: 500 + 4 (s - 1) out, 0.3 (s - 1) round.
        const vec2 expected = polar(sphere_position, 500 + 4.0 * (s - 1), 18 + 0.3 * (s - 1));
        EXPECT_NEAR(from.x, expected.x, 1e-6) << s;
        EXPECT_NEAR(from.y, expected.y, 1e-6) << s;
    }
    EXPECT_EQ(bursts, 5); // 100, 140, 180, 220, 260
}

TEST(generator, the_burst_offset_turns_by_sh_off_mod_after_every_burst) {
    game g;
    auto& e = launch(g, 90, {{lf::sh_offset, 5}});
    e.sh_off_mod = 10;
    std::vector<double> first_shots;
    for (int s = 1; s <= 300; ++s) {
        const auto shots = step_and_collect(g);
        if (shots.empty()) continue;
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_NEAR(angle_difference(shots[1]->move_direction, shots[0]->move_direction), 180,
                    1e-9);
        first_shots.push_back(shots[0]->move_direction);
    }
    ASSERT_EQ(first_shots.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(angle_difference(first_shots[k], 5 + 10.0 * k), 0, 1e-9) << k;
    EXPECT_EQ(e.sh_offset, 35);
}

TEST(generator, one_removed_before_its_first_burst_never_fires) {
    game g;
    launch(g, 90, {{lf::d_speed, 0}});
    g.run(99);
    g.w.remove_all(kind_id::hazard_parent);
    EXPECT_TRUE(burst_steps(g, 200).empty());
}

TEST(generator, leaves_by_the_gap_of_its_box_at_0_08_on_last_steps_position) {
    game g;
    auto& fresh = launch(g, 30, {});
    EXPECT_EQ(fresh.scale_x, 0.08);
    EXPECT_EQ(fresh.scale_y, 0.08);
    EXPECT_NEAR(fresh.display_angle, 150, 1e-9); // from its creation point toward the sphere
    // At polar angle 0 the emitter is turned to 180; its box at 0.08 reaches
    // `back` toward the sphere and the sphere's reaches `reach` toward it.
    const double reach = sprite_box(*art_of(kind_id::evilsphere), {0, 0}, 0, 1, 1).right;
    const double back =
        -sprite_box(*art_of(kind_id::projectile_generator_1), {0, 0}, 180, 0.08, 0.08).left;
    const double limit = 1500 + reach + back;
    auto& e = launch(g, 0, {{lf::d_speed, 4}}, limit - 8);
    const handle<projectile_generator_1> h(g.w, e);
    g.run(3); // tested on the limit, not beyond it; placed 4 beyond
    ASSERT_NE(h.get(g.w), nullptr);
    EXPECT_NEAR(e.x, sphere_position.x + limit + 4, 1e-9);
    g.run(1);
    EXPECT_EQ(h.get(g.w), nullptr);
}

} // namespace
} // namespace gyre
