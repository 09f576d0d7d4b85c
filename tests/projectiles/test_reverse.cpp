#include "attacks/runtime.h"
#include "attacks/tempo.h"
#include "core/field.h"
#include "core/handle.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "presentation/palette.h"
#include "projectiles/projectile_reverse.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace gyre {
namespace {

using testing::game;

// Launches one reverse projectile at polar angle p the way an inward ring does,
// from distance 2000 unless told otherwise, and hands it back.
projectile_reverse& launch(game& g, double p, double d_speed, double a_speed,
                           double distance = 2000) {
    const moment m{
        0,
        {set_field{sphere_field::offset, 0},
         polar_launch{kind_id::projectile_reverse,
                      {p},
                      distance,
                      {{launch_field::d_speed, d_speed}, {launch_field::a_speed, a_speed}}}}};
    evilsphere& sphere = *g.w.first<evilsphere>();
    run_moment(g.w, sphere, m);
    for (entity* e : g.w.entities())
        if (e->id == sphere.shoot) return static_cast<projectile_reverse&>(*e);
    throw std::logic_error("the launch made nothing");
}

// A release of the left button over the play button.
void click_play(game& g) {
    ASSERT_NE(g.w.first_of(kind_id::play_button), nullptr);
    g.run(1, testing::click_on(g.w, kind_id::play_button));
}

double growth(double d) {
    return (2500 - d) / 2000;
}

struct sighting {
    int step;
    double distance;
    double angle;
    double scale;
    double alpha;
};

struct approach {
    const char* name;
    double d_speed;
    double a_speed;
    std::vector<sighting> seen;
    int removed_on; // the step of its life that ends below 600
};

TEST(reverse_projectile, closes_in_with_its_marker_and_goes_below_600) {
    const approach cases[] = {
        {"at 4",
         -4,
         0,
         {{1, 1996, 30, 0.252, 0.3},
          {187, 1252, 30, 0.624, 0.624},
          {188, 1248, 30, 0.626, 0.626}, // first inside the orbit
          {350, 600, 30, 0.95, 0.95}},   // on 600 is not below it
         351},
        {"at 3", -3, 0, {{1, 1997, 30, 0.2515, 0.3}, {466, 602, 30, 0.949, 0.949}}, 467},
        {"turning",
         -4,
         0.2,
         {{1, 1996, 30.2, 0.252, 0.3}, {100, 1600, 50, 0.45, 0.45}, {350, 600, 100, 0.95, 0.95}},
         351},
    };
    for (const auto& c : cases) {
        game g;
        auto& r = launch(g, 30, c.d_speed, c.a_speed);
        const handle<projectile_reverse> h(g.w, r);
        projectile_marker* m = r.marker.get(g.w);
        ASSERT_NE(m, nullptr) << c.name;
        const handle<projectile_marker> mh(g.w, *m);
        std::size_t next = 0;
        for (int step = 1; step < c.removed_on; ++step) {
            g.run(1);
            ASSERT_NE(h.get(g.w), nullptr) << c.name << " gone on step " << step;
            ASSERT_EQ(r.marker.get(g.w), m) << c.name;
            const double d = r.polar.central_distance;
            // Every step: the marker stands at 600 on the projectile's polar angle,
            // turned 45 beyond the heading to the sphere, grown by the distance.
            const vec2 at = polar(sphere_position, 600, r.polar.angle_offset);
            EXPECT_NEAR(m->x, at.x, 1e-9) << c.name << " step " << step;
            EXPECT_NEAR(m->y, at.y, 1e-9) << c.name << " step " << step;
            EXPECT_NEAR(angle_difference(m->display_angle - 45, heading(r.pos(), sphere_position)),
                        0, 1e-6)
                << c.name << " step " << step;
            EXPECT_NEAR(m->scale_x, std::max(0.1, growth(d)), 1e-9) << c.name << " step " << step;
            EXPECT_EQ(m->scale_y, m->scale_x) << c.name;
            EXPECT_NEAR(m->alpha, std::max(0.3, growth(d)), 1e-9) << c.name << " step " << step;
            if (next < c.seen.size() && c.seen[next].step == step) {
                const sighting& s = c.seen[next++];
                EXPECT_NEAR(d, s.distance, 1e-9) << c.name << " step " << step;
                EXPECT_NEAR(r.polar.angle_offset, s.angle, 1e-9) << c.name << " step " << step;
                EXPECT_NEAR(m->scale_x, s.scale, 1e-9) << c.name << " step " << step;
                EXPECT_NEAR(m->alpha, s.alpha, 1e-9) << c.name << " step " << step;
            }
        }
        EXPECT_EQ(next, c.seen.size()) << c.name;
        g.run(1);
        EXPECT_EQ(h.get(g.w), nullptr) << c.name;
        EXPECT_EQ(mh.get(g.w), nullptr) << c.name;
        EXPECT_EQ(g.w.count(kind_id::projectile_marker), 0) << c.name;
    }
}

TEST(reverse_projectile, its_marker_looks_new_until_the_first_step) {
    game g;
    auto& r = launch(g, 30, -4, 0);
    const projectile_marker* m = r.marker.get(g.w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g.w.count(kind_id::projectile_marker), 1);
    EXPECT_EQ(m->x, sphere_position.x);
    EXPECT_EQ(m->y, sphere_position.y);
    EXPECT_EQ(m->display_angle, 0);
    EXPECT_EQ(m->tint, white);
    EXPECT_EQ(m->alpha, 1);
    EXPECT_EQ(m->scale_x, 1);
    // The launch set the distance after the creation handler made the marker.
    EXPECT_EQ(r.polar.central_distance, 2000);
    EXPECT_FALSE(kind_is(kind_id::projectile_marker, kind_id::hazard_parent));
}

TEST(reverse_projectile, marker_scale_and_opacity_floors) {
    struct row {
        double distance, scale, alpha;
    };
    const row rows[] = {{2400, 0.1, 0.3}, {2300, 0.1, 0.3},   {2200, 0.15, 0.3},
                        {1900, 0.3, 0.3}, {1800, 0.35, 0.35}, {1000, 0.75, 0.75}};
    for (const row& w : rows) {
        game g;
        auto& r = launch(g, 200, 0, 0, w.distance);
        g.run(1);
        const projectile_marker* m = r.marker.get(g.w);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->scale_x, w.scale, 1e-12) << w.distance;
        EXPECT_NEAR(m->alpha, w.alpha, 1e-12) << w.distance;
    }
}

TEST(reverse_projectile, marker_tint_is_one_fade_ahead_of_its_owner) {
    game g;
    auto& r = launch(g, 30, -4, 0);
    r.fill = 0.8; // a hazard flash
    g.run(1);
    const colour slot = g.w.first<camera>()->slot(slot_projectile);
    ASSERT_NE(slot, white);
    EXPECT_EQ(r.tint, flash_tint(slot, 0.8));
    EXPECT_EQ(r.marker.get(g.w)->tint, flash_tint(slot, 0.85));
}

TEST(reverse_projectile, no_outer_limit_it_stays_until_the_start_click) {
    game g;
    g.run(1); // the play button takes its place
    auto& still = launch(g, 30, 0, 0);
    const handle<projectile_reverse> h(g.w, still);
    launch(g, 120, -4, 0.2);
    g.run(1000);
    ASSERT_NE(h.get(g.w), nullptr); // far beyond 1500, and never below 600
    EXPECT_EQ(g.w.count(kind_id::projectile_reverse), 1);
    EXPECT_EQ(g.w.count(kind_id::projectile_marker), 1);
    launch(g, 240, -4, 0); // one more, still closing in
    g.run(10);
    ASSERT_EQ(g.w.count(kind_id::projectile_marker), 2);
    click_play(g);
    EXPECT_EQ(g.w.count(kind_id::projectile_reverse), 0);
    EXPECT_EQ(g.w.count(kind_id::projectile_marker), 0);
}

TEST(reverse_projectile, its_handle_knows_when_the_marker_is_gone) {
    game g;
    auto& first = launch(g, 30, -4, 0);
    const handle<projectile_reverse> h(g.w, first);
    // Far out, so it may leave by itself in this step: only a handle may be kept to it.
    const handle<projectile_rotator> made_after(g.w, g.w.create<projectile_rotator>(0, 0));
    g.run(1);
    // Free the marker's place and the one after it, for the next projectile and
    // its marker to take over.
    g.w.remove(*first.marker.get(g.w));
    if (projectile_rotator* r = made_after.get(g.w)) g.w.remove(*r);
    EXPECT_EQ(first.marker.get(g.w), nullptr);
    g.run(1);
    auto& second = launch(g, 200, -4, 0);
    // Whatever took the old marker's place, the first projectile must leave it be.
    for (int step = 0; step < 400 && h.get(g.w); ++step) {
        g.run(1);
        const projectile_marker* m = second.marker.get(g.w);
        ASSERT_NE(m, nullptr);
        const vec2 at = polar(sphere_position, 600, 200);
        EXPECT_NEAR(m->x, at.x, 1e-9);
        EXPECT_NEAR(m->y, at.y, 1e-9);
        const vec2 own = polar(sphere_position, second.polar.central_distance, 200);
        EXPECT_NEAR(second.x, own.x, 1e-9);
        EXPECT_NEAR(second.y, own.y, 1e-9);
        EXPECT_NEAR(m->scale_x, std::max(0.1, growth(second.polar.central_distance)), 1e-9);
    }
    // The first went below 600 on its own, without a marker to take with it.
    EXPECT_EQ(h.get(g.w), nullptr);
    EXPECT_EQ(g.w.count(kind_id::projectile_reverse), 1);
    EXPECT_EQ(g.w.count(kind_id::projectile_marker), 1);
}

} // namespace
} // namespace gyre
