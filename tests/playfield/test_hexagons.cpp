/*
 * Checks the hexagons that drift around the sphere: how they are scattered at launch, how one that
 * strays too far is put back, how flashes colour them, and that clicks, touches and deaths leave
 * the same ones in place. Tests build a fresh game, often overwrite fields of one or all hexagons,
 * advance the world with run and compare the fields afterwards. Order matters in two places: a
 * play button needs a step before it can be clicked, and the director must be quieted before fills
 * are followed over several steps.
 */
#include "attacks/runtime.h"
#include "core/field.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/hexagon.h"
#include "playfield/player.h"
#include "presentation/palette.h"
#include "projectiles/projectile_basic.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace gyre {
namespace {

using testing::game;

// Ids come back in the world's visiting order, so comparing two lists checks identity and order as
// well as the number of particles.
std::vector<std::uint64_t> hexagon_ids(world& w) {
    std::vector<std::uint64_t> ids;
    w.each_of<hexagon_particle>([&](hexagon_particle& h) { ids.push_back(h.id); });
    return ids;
}

void quiet_director(game& g) {
    // The cooldown counts down by one a step, so about a billion steps lie between the test and
    // the next heartbeat.
    g.w.first<evilsphere>()->can_attack = 1 << 30; // no heartbeat flashes
}

// A release of the left button over the play button, which must have had a step to take its place.
void click_play(game& g) {
    // A failed ASSERT leaves only this helper, not the calling test: a missing button skips the
    // click and the caller goes on to its own checks.
    ASSERT_NE(g.w.first_of(kind_id::play_button), nullptr);
    g.run(1, testing::click_on(g.w, kind_id::play_button));
}

TEST(hexagons, the_sphere_scatters_96_over_the_field_when_it_is_made) {
    game g;
    const auto ids = hexagon_ids(g.w);
    ASSERT_EQ(ids.size(), 96u);
    // Made inside the sphere's creation: after it, before the marker.
    const std::uint64_t sphere = g.w.first<evilsphere>()->id, marker = g.w.first<player>()->id;
    for (std::uint64_t id : ids) {
        EXPECT_GT(id, sphere);
        EXPECT_LT(id, marker);
    }
    g.w.each_of<hexagon_particle>([](hexagon_particle& h) {
        EXPECT_GE(h.x, 0);
        EXPECT_LT(h.x, field_width);
        EXPECT_GE(h.y, 0);
        EXPECT_LT(h.y, field_height);
        EXPECT_GE(h.scaling, 0.2);
        EXPECT_LT(h.scaling, 0.6);
        EXPECT_EQ(h.scale_x, h.scaling);
        EXPECT_EQ(h.scale_y, h.scaling);
        EXPECT_GE(h.rot_spd, -1);
        EXPECT_LT(h.rot_spd, 1);
        EXPECT_GE(h.move_speed, 0.2);
        EXPECT_LT(h.move_speed, 0.8);
        // A fill of 1 is the resting state, with no flash under way.
        EXPECT_EQ(h.fill, 1);
    });
    // The last test relies on this: it clears the hazards and still expects every hexagon, and
    // rests one on the marker without ending the run.
    EXPECT_FALSE(kind_is(kind_id::hexagon_particle, kind_id::hazard_parent));
}

TEST(hexagons, one_whose_box_is_over_2000_from_the_spheres_goes_back_on_radius_1900) {
    // Offsets of the hexagon's centre from the sphere's, built from how far each
    // box reaches beyond its centre, so that the gaps come out as named.
    const box sphere = sprite_box(*art_of(kind_id::evilsphere), {0, 0}, 0, 1, 1);
    const auto hex = [](double scale) {
        return sprite_box(*art_of(kind_id::hexagon_particle), {0, 0}, 0, scale, scale);
    };
    // The hexagon's left edge lies at its centre plus hex(scale).left. Subtracting that offset
    // puts the edge exactly gap beyond the sphere's right edge; below_by does the same with the
    // top edge.
    const auto right_by = [&](double gap, double scale) {
        return sphere.right + gap - hex(scale).left;
    };
    const auto below_by = [&](double gap, double scale) {
        return sphere.bottom + gap - hex(scale).top;
    };
    struct row {
        const char* name;
        double scale, turn, dx, dy;
        bool wrapped;
    };
    // The gap must exceed 2000, not merely reach it. In the corner rows 1200² + 1600² = 4,000,000,
    // whose root is exactly 2000, so the hexagon stays; with 1601 the root is about 2000.8 and it
    // wraps. The later rows take a centre worked out for an unturned hexagon of scale 0.5, then
    // change scale or turn to move the box edge across the limit.
    const row rows[] = {
        {"gap exactly 2000", 0.5, 0, right_by(2000, 0.5), 0, false},
        {"gap 2001", 0.5, 0, right_by(2001, 0.5), 0, true},
        {"gap 2001 on the left", 0.5, 0, sphere.left - 2001 - hex(0.5).right, 0, true},
        // Centres about 2700 apart, yet a gap of exactly 2000 between the boxes.
        {"corner gap 1200 by 1600", 0.5, 0, right_by(1200, 0.5), below_by(1600, 0.5), false},
        {"corner gap 1200 by 1601", 0.5, 0, right_by(1200, 0.5), below_by(1601, 0.5), true},
        // The same centre: a larger hexagon's box comes nearer.
        {"larger", 0.6, 0, right_by(2005, 0.5), 0, false},
        {"smaller", 0.2, 0, right_by(2000, 0.5), 0, true},
        // The same centre: turned, the box reaches farther toward the sphere.
        {"unturned", 0.5, 0, right_by(2010, 0.5), 0, true},
        {"turned", 0.5, 45, right_by(2010, 0.5), 0, false},
    };
    for (const row& r : rows) {
        game g;
        auto& h = *g.w.first<hexagon_particle>();
        h.scale_x = h.scale_y = h.scaling = r.scale;
        h.display_angle = r.turn;
        h.place({sphere_position.x + r.dx, sphere_position.y + r.dy});
        // Captured before the step, because the expected drift and spin follow from the values the
        // hexagon went in with.
        const double dir = h.move_direction, speed = h.move_speed, spin = h.rot_spd;
        const vec2 start = h.pos();
        g.run(1);
        // The wrap comes first; the platform's motion follows the step.
        const vec2 moved = motion_step(dir, speed);
        // Taking this step's motion back out leaves the point the wrap itself chose, or the
        // starting point if there was none.
        const vec2 placed{h.x - moved.x, h.y - moved.y};
        if (r.wrapped) {
            // The angle is drawn during the step and left in angle_offset, so the expected point
            // can be worked out only afterwards.
            const vec2 on_circle = polar(sphere_position, 1900, h.angle_offset);
            EXPECT_NEAR(placed.x, on_circle.x, 1e-9) << r.name;
            EXPECT_NEAR(placed.y, on_circle.y, 1e-9) << r.name;
            EXPECT_GE(h.angle_offset, 0) << r.name;
            EXPECT_LT(h.angle_offset, 360) << r.name;
        } else {
            EXPECT_NEAR(placed.x, start.x, 1e-9) << r.name;
            EXPECT_NEAR(placed.y, start.y, 1e-9) << r.name;
        }
        // Motion, scale and spin stay as they were.
        EXPECT_EQ(h.move_direction, dir) << r.name;
        EXPECT_EQ(h.move_speed, speed) << r.name;
        EXPECT_EQ(h.rot_spd, spin) << r.name;
        EXPECT_EQ(h.scale_x, r.scale) << r.name;
        EXPECT_NEAR(h.display_angle, r.turn + spin, 1e-12) << r.name;
    }
}

TEST(hexagons, each_wrap_draws_a_fresh_polar_angle) {
    game g;
    auto& h = *g.w.first<hexagon_particle>();
    std::set<double> angles;
    for (int i = 0; i < 6; ++i) {
        // Repeated each round because a wrapped hexagon lands 1900 from the sphere, inside the
        // limit, and would not wrap again in the next step.
        h.place({sphere_position.x + 3000, sphere_position.y}); // left at polar angle 0
        g.run(1);
        angles.insert(h.angle_offset);
    }
    // Random draws may coincide, so more than one distinct value is enough; an angle kept from the
    // old place would leave just one.
    EXPECT_GT(angles.size(), 1u);
}

TEST(hexagons, flashes_tint_from_the_step_they_land_in_and_fade_back) {
    struct row {
        const char* name;
        double fill;
        int steps_back;
    };
    // The fill climbs by 0.05 a step until it is back at 1. The particle flash starts at 0.4, so
    // it needs 0.6 / 0.05 = 12 steps.
    const row rows[] = {{"particle flash", particle_flash, 12},
                        {"soft particle flash", soft_particle_flash, 6},
                        {"death flash", death_flash, 20}};
    for (const row& r : rows) {
        game g;
        quiet_director(g);
        g.w.each_of<hexagon_particle>([&](hexagon_particle& h) { h.fill = r.fill; });
        g.run(1);
        const colour slot = g.w.first<camera>()->slot(slot_hexagon);
        // A flash shifts the slot's colour toward white, so a white slot would make the tint check
        // below meaningless.
        ASSERT_NE(slot, white);
        g.w.each_of<hexagon_particle>([&](hexagon_particle& h) {
            // The tint is taken before the fade of the same step: it shows the colour for 0.4
            // while the fill already reads 0.45.
            EXPECT_EQ(h.tint, flash_tint(slot, r.fill)) << r.name;
            EXPECT_NEAR(h.fill, r.fill + 0.05, 1e-12) << r.name;
        });
        // Together with the first step this makes steps_back - 1: for 12 steps the fill stands at
        // 0.95, one short of rest.
        g.run(r.steps_back - 2);
        const auto& one = *g.w.first<hexagon_particle>();
        EXPECT_LT(one.fill, 0.99) << r.name;
        g.run(1);
        EXPECT_NEAR(one.fill, 1, 1e-9) << r.name;
        // Further steps must not carry the fill past 1.
        g.run(5);
        EXPECT_NEAR(one.fill, 1, 1e-9) << r.name;
    }
}

TEST(hexagons, only_the_particle_flashes_reach_them) {
    game g;
    quiet_director(g);
    auto& b = fire_basic(g.w, polar(sphere_position, 500, 0), 0, 4);
    // Gathers the distinct fills, so a set of one value means that all hexagons share it.
    const auto fills = [&g] {
        std::set<double> f;
        g.w.each_of<hexagon_particle>([&](hexagon_particle& h) { f.insert(h.fill); });
        return f;
    };
    apply_flash(g.w, flash_kind::hazard);
    apply_flash(g.w, flash_kind::basic);
    EXPECT_EQ(fills(), std::set<double>{1});
    EXPECT_EQ(b.fill, 0.8);
    // Back to rest, so that a particle flash reaching the projectile would show as a change.
    b.fill = 1;
    apply_flash(g.w, flash_kind::particle);
    EXPECT_EQ(fills(), std::set<double>{0.4});
    EXPECT_EQ(b.fill, 1);
    // Lands while the fills are still 0.4, so 0.7 shows that a flash replaces the fill even when
    // it is the weaker one.
    apply_flash(g.w, flash_kind::soft_particle);
    EXPECT_EQ(fills(), std::set<double>{0.7});
}

TEST(hexagons, the_same_96_through_start_clicks_touches_and_deaths) {
    game g;
    g.run(1);
    const auto ids = hexagon_ids(g.w);
    click_play(g);
    EXPECT_EQ(hexagon_ids(g.w), ids);
    g.run(60); // the play button fades out; from now on a touch would end the run
    ASSERT_FALSE(g.w.exists(kind_id::play_button));
    quiet_director(g);
    // A long cooldown does not end an attack already running, so it is stopped before its
    // projectiles are cleared; otherwise it could fire more.
    g.w.first<evilsphere>()->stop_attack();
    player& marker = *g.w.first<player>();
    g.w.remove_all(kind_id::hazard_parent); // whatever the first attack fired
    auto& h = *g.w.first<hexagon_particle>();
    h.place(marker.pos());
    // Without speed it stays on the marker through the step.
    h.move_speed = 0;
    g.run(1);
    EXPECT_FALSE(g.w.exists(kind_id::play_button)) << "a hexagon ended the run";
    // The counterpart to the hexagon: a motionless projectile at the same spot does end the run.
    fire_basic(g.w, marker.pos(), 0, 0);
    g.run(1);
    ASSERT_TRUE(g.w.exists(kind_id::play_button)) << "the hit did not end the run";
    g.w.each_of<hexagon_particle>([](hexagon_particle& e) { EXPECT_EQ(e.fill, death_flash); });
    // Gives the new play button the step it needs before it can be clicked.
    g.run(1);
    click_play(g);
    g.run(10);
    EXPECT_EQ(hexagon_ids(g.w), ids);
}

} // namespace
} // namespace gyre
