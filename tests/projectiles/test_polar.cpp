#include "core/field.h"
#include "core/handle.h"
#include "playfield/camera.h"
#include "presentation/palette.h"
#include "projectiles/polar.h"
#include "support/fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;

// A rotator as a launch leaves it: created at the emission point of its polar
// angle, then given its fields; the phases stay as the creation left them.
projectile_rotator& launch(world& w, const polar_fields& f) {
    const vec2 at = polar(sphere_position, 500, f.angle_offset);
    auto& r = w.create<projectile_rotator>(at.x, at.y);
    r.polar = f;
    return r;
}

// What a rotator holds after its n-th step, worked out by hand.
struct checkpoint {
    int step;
    double d_speed;
    int ddir;
    double a_speed;
    int adir;
    double distance;
    double angle;
};

struct motion_case {
    const char* name;
    polar_fields launch;
    std::vector<checkpoint> points;
};

TEST(polar_motion, oscillators_then_motion_then_placement_step_by_step) {
    const motion_case cases[] = {
        {"plain spiral",
         {.central_distance = 500, .angle_offset = 30, .d_speed = 4, .a_speed = 0.2},
         {{1, 4, 0, 0.2, 0, 504, 30.2}, {100, 4, 0, 0.2, 0, 900, 50}}},
        // Climbs by 0.1 from 4: 6.0 is not above 6, so it turns at 6.1; the
        // back acceleration first acts on the step after the switch.
        {"radial swing",
         {.central_distance = 500,
          .angle_offset = 30,
          .d_speed = 4,
          .a_speed = 0.1,
          .facc = 0.1,
          .ftr = 6,
          .bacc = -0.1,
          .btr = 2},
         {{20, 6.0, 0, 0.1, 0, 601, 32},
          {21, 6.1, 1, 0.1, 0, 607.1, 32.1},
          {22, 6.0, 1, 0.1, 0, 613.1, 32.2},
          {62, 2.0, 1, 0.1, 0, 771.1, 36.2},
          {63, 1.9, 0, 0.1, 0, 773.0, 36.3},
          {105, 6.1, 1, 0.1, 0, 943.1, 40.5},
          {184, 5.6, 0, 0.1, 0, 1249.6, 48.4},
          {185, 5.7, 0, 0.1, 0, 1255.3, 48.5}}},
        // A back threshold of -1 is no threshold: the speed falls through -1 and on.
        {"sentinel back threshold",
         {.central_distance = 500,
          .angle_offset = 30,
          .d_speed = 4,
          .facc = 1,
          .ftr = 5,
          .bacc = -1,
          .btr = no_threshold},
         {{1, 5, 0, 0, 0, 505, 30},
          {2, 6, 1, 0, 0, 511, 30},
          {10, -2, 1, 0, 0, 523, 30},
          {20, -12, 1, 0, 0, 448, 30}}},
        // No forward threshold: the speed grows without bound.
        {"sentinel forward threshold",
         {.central_distance = 500, .angle_offset = 30, .d_speed = 4, .facc = 0.5},
         {{40, 24, 0, 0, 0, 1070, 30}, {60, 34, 0, 0, 0, 1655, 30}}},
        // -1.001 is a real threshold just below the sentinel: it turns at -1.1.
        {"burst and stall",
         {.central_distance = 500,
          .angle_offset = 30,
          .d_speed = 16.1,
          .facc = 0.8,
          .ftr = 20,
          .bacc = -0.4,
          .btr = -1.001},
         {{4, 19.3, 0, 0, 0, 572.4, 30},
          {5, 20.1, 1, 0, 0, 592.5, 30},
          {55, 0.1, 1, 0, 0, 1087.5, 30},
          {57, -0.7, 1, 0, 0, 1086.5, 30},
          {58, -1.1, 0, 0, 0, 1085.4, 30},
          {59, -0.3, 0, 0, 0, 1085.1, 30},
          {79, 15.7, 0, 0, 0, 1247.1, 30},
          {80, 16.5, 0, 0, 0, 1263.6, 30},
          {85, 20.5, 1, 0, 0, 1358.1, 30}}},
        // The angular oscillator; a counter-clockwise threshold of 0 is real, and
        // a speed that lands on 0 is not below it.
        {"angular swing",
         {.central_distance = 500,
          .angle_offset = 30,
          .d_speed = 4,
          .a_speed = 0.2,
          .cwacc = 0.02,
          .cwtr = 0.4,
          .ccacc = -0.02,
          .cctr = 0},
         {{10, 4, 0, 0.4, 0, 540, 33.1},
          {11, 4, 0, 0.42, 1, 544, 33.52},
          {32, 4, 0, 0, 1, 628, 37.72},
          {33, 4, 0, -0.02, 0, 632, 37.7},
          {55, 4, 0, 0.42, 1, 720, 42.32}}},
        // Ten additions of 0.4 to 4 equal 8; the fall lands exactly on -1.4.
        {"surges",
         {.central_distance = 500,
          .angle_offset = 30,
          .d_speed = 4,
          .a_speed = 0.1,
          .facc = 0.4,
          .ftr = 8,
          .bacc = -0.2,
          .btr = -1.4},
         {{10, 8.0, 0, 0.1, 0, 562, 31},
          {11, 8.4, 1, 0.1, 0, 570.4, 31.1},
          {60, -1.4, 1, 0.1, 0, 737, 36},
          {61, -1.6, 0, 0.1, 0, 735.4, 36.1},
          {86, 8.4, 1, 0.1, 0, 825.4, 38.6},
          {136, -1.6, 0, 0.1, 0, 990.4, 43.6}}},
        // No radial speed: it circles for ever, its angle never wrapped.
        {"circling",
         {.central_distance = 1900, .angle_offset = 30, .a_speed = 1},
         {{1000, 0, 0, 1, 0, 1900, 1030}}},
    };
    for (const auto& c : cases) {
        game g;
        auto& r = launch(g.w, c.launch);
        const handle<projectile_rotator> h(g.w, r);
        int done = 0;
        for (const checkpoint& p : c.points) {
            g.run(p.step - done);
            done = p.step;
            const auto* now = h.get(g.w);
            ASSERT_NE(now, nullptr) << c.name << " removed by step " << p.step;
            const polar_fields& f = now->polar;
            const std::string at = std::string(c.name) + ", step " + std::to_string(p.step);
            EXPECT_NEAR(f.d_speed, p.d_speed, 1e-9) << at;
            EXPECT_EQ(f.ddir, p.ddir) << at;
            EXPECT_NEAR(f.a_speed, p.a_speed, 1e-9) << at;
            EXPECT_EQ(f.adir, p.adir) << at;
            EXPECT_NEAR(f.central_distance, p.distance, 1e-8) << at;
            EXPECT_NEAR(f.angle_offset, p.angle, 1e-8) << at;
            // Placed on its polar fields, and turned toward the sphere.
            EXPECT_NEAR(now->x, sphere_position.x + p.distance * std::cos(rad(p.angle)), 1e-6)
                << at;
            EXPECT_NEAR(now->y, sphere_position.y + p.distance * std::sin(rad(p.angle)), 1e-6)
                << at;
            EXPECT_NEAR(angle_difference(now->display_angle, heading(now->pos(), sphere_position)),
                        0, 1e-6)
                << at;
        }
    }
}

TEST(polar_motion, a_new_rotator_waits_at_its_creation_point_until_its_first_step) {
    game g;
    auto& r = launch(g.w, {.central_distance = 500, .angle_offset = 30, .d_speed = 4});
    const vec2 at = polar(sphere_position, 500, 30);
    EXPECT_EQ(r.x, at.x);
    EXPECT_EQ(r.y, at.y);
    EXPECT_EQ(r.display_angle, 0);
    EXPECT_EQ(r.move_speed, 0);
    // The creation values: the launch gives every field it wants afterwards.
    const auto& fresh = g.w.create<projectile_rotator>(0, 0).polar;
    EXPECT_EQ(fresh.central_distance, 0);
    EXPECT_EQ(fresh.d_speed, 0);
    EXPECT_EQ(fresh.facc, 0);
    for (double threshold : {fresh.ftr, fresh.btr, fresh.cwtr, fresh.cctr})
        EXPECT_EQ(threshold, no_threshold);
    EXPECT_EQ(fresh.ddir, 0);
    EXPECT_EQ(fresh.adir, 0);
}

TEST(polar_motion, tint_uses_the_fill_of_the_step_before_it_climbs_back) {
    game g;
    auto& r = launch(g.w, {.central_distance = 500, .angle_offset = 30, .d_speed = 4});
    r.fill = 0.8; // just flashed
    g.run(1);
    const colour slot = g.w.first<camera>()->slot(slot_projectile);
    ASSERT_NE(slot, white);
    EXPECT_EQ(r.tint, flash_tint(slot, 0.8));
    EXPECT_NEAR(r.fill, 0.85, 1e-12);
}

TEST(polar_motion, the_outer_limit_is_tested_on_last_steps_position) {
    // At polar angle 0 the rotator is turned to 180; its box reaches `back` toward
    // the sphere and the sphere's reaches `reach` toward it, so the gap is exactly
    // 1500 at distance `limit`.
    const double reach = sprite_box(*art_of(kind_id::evilsphere), {0, 0}, 0, 1, 1).right;
    const double back = -sprite_box(*art_of(kind_id::projectile_rotator), {0, 0}, 180, 1, 1).left;
    const double limit = 1500 + reach + back;
    game g;
    auto& r = launch(g.w, {.central_distance = limit - 12, .angle_offset = 0, .d_speed = 4});
    const handle<projectile_rotator> h(g.w, r);
    const auto drawn_at = [&g](double x) {
        for (const world_item& item : g.w.picture().items)
            if (item.sprite == art_of(kind_id::projectile_rotator) &&
                std::fabs(item.pos.x - x) < 1e-9)
                return true;
        return false;
    };
    g.run(3); // on the limit, not beyond it
    ASSERT_NE(h.get(g.w), nullptr);
    EXPECT_NEAR(r.x, sphere_position.x + limit, 1e-9);
    g.run(1); // tested on the limit, then placed and drawn 4 beyond it
    ASSERT_NE(h.get(g.w), nullptr);
    EXPECT_NEAR(r.x, sphere_position.x + limit + 4, 1e-9);
    EXPECT_TRUE(drawn_at(sphere_position.x + limit + 4));
    g.run(1); // tested 4 beyond: gone, not drawn again
    EXPECT_EQ(h.get(g.w), nullptr);
    EXPECT_EQ(g.w.count(kind_id::projectile_rotator), 0);
    EXPECT_FALSE(drawn_at(sphere_position.x + limit + 8));
}

} // namespace
} // namespace gyre
