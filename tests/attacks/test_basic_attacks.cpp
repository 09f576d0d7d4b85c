/*
 * Runs attacks in a simulated world and checks what they create, how it is aimed, which flashes
 * and sounds they give, and how the sphere starts, replaces and stops them. Where totals per
 * moment are enough, a test calls play() and reads created_per_moment; where it needs the state
 * between steps, it starts the attack on the sphere and advances the world itself. Angles are
 * compared as polar angles, which run opposite to move_direction, hence the minus signs.
 */
#include "attacks/runtime.h"
#include "core/field.h"
#include "projectiles/projectile_basic.h"
#include "support/attack_run.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

using testing::attack_run;

// Polar angle of a projectile's creation point, relative to a, in (-180, 180].
double relative_angle(const entity& e, double a) {
    // Both arguments are headings, so the polar angle a enters as -a, and the outer minus turns
    // the difference back into polar terms: a heading of -100 with a = 90 gives 10.
    return -angle_difference(heading(sphere_position, e.pos()), -a);
}

TEST(wall_spam, creates_its_rings_and_walls_moment_by_moment) {
    // The 0 is a moment that creates nothing; it keeps its place in the list, so later indices
    // still match moment numbers.
    attack_run run;
    run.play("att_basic_wall_spam", 380);
    EXPECT_EQ(run.created_per_moment, (std::vector<int>{24, 0, 24, 24, 24, 304, 308, 312}));
}

TEST(wall_spam, aims_every_ring_and_wall_at_a_still_marker) {
    // 725 and -40 lie outside one turn, so aiming must also hold for a marker angle that was never
    // wrapped; 725 points the same way as 5.
    for (double a : {90.0, 5.0, 725.0, -40.0}) {
        attack_run run;
        run.marker().angle_offset = a;
        run.sphere().start_attack(*attack_by_name("att_basic_wall_spam"));
        std::vector<std::vector<double>> per_moment;
        for (int i = 0; i < 320; ++i) {
            // New projectiles are told apart by id, since a change in the count would be wrong if
            // others vanished in the same step.
            std::set<std::uint64_t> before;
            run.g.w.each_of<projectile_basic>([&](projectile_basic& p) { before.insert(p.id); });
            run.g.run(1);
            std::vector<double> fresh;
            run.g.w.each_of<projectile_basic>([&](projectile_basic& p) {
                if (!before.count(p.id)) {
                    // A new projectile has moved one step; its heading is straight out.
                    EXPECT_NEAR(wrap360(p.move_direction), wrap360(-(a + relative_angle(p, a))),
                                1e-6);
                    fresh.push_back(relative_angle(p, a));
                }
            });
            if (!fresh.empty()) per_moment.push_back(fresh);
        }
        // Only steps that created something are kept, so the eight moments leave seven entries and
        // index 4 is the first wall, after four rings.
        ASSERT_EQ(per_moment.size(), 7u) << a;
        for (const auto& ring : per_moment) {
            const bool aimed =
                std::any_of(ring.begin(), ring.end(), [](double m) { return std::fabs(m) < 1e-6; });
            EXPECT_TRUE(aimed) << "no projectile straight at the marker, a = " << a;
        }
        // The first wall: a stretch from -2 to 1.5 across the marker, gaps either side.
        for (double m : per_moment[4])
            EXPECT_FALSE((m > -16 + 1e-6 && m < -2 - 1e-6) || (m > 1.5 + 1e-6 && m < 16 - 1e-6))
                << m;
        // Both ends count: eight angles fit from -2 to 1.5 at half-degree spacing.
        EXPECT_EQ(std::count_if(per_moment[4].begin(), per_moment[4].end(),
                                [](double m) { return m >= -2 - 1e-6 && m <= 1.5 + 1e-6; }),
                  8);
    }
}

TEST(wall_spam, the_growl_flashes_reach_the_new_wall_and_the_older_projectiles) {
    attack_run run;
    run.sphere().start_attack(*attack_by_name("att_basic_wall_spam"));
    // The first moment runs in the first step after the start, so a moment at offset 200 needs 201
    // steps.
    run.g.run(8 * 25 + 1); // through moment 5, the first wall with its basic flash
    int flashed = 0, total = 0;
    run.g.w.each_of<projectile_basic>([&](projectile_basic& p) {
        ++total;
        // Flashed this step to 0.8; the step handler already blended with it and faded once.
        if (std::fabs(p.fill - 0.85) < 1e-9) ++flashed;
    });
    // Four rings of 24 and the wall of 304; the sum also requires that no earlier projectile has
    // gone yet.
    EXPECT_EQ(total, 96 + 304);
    EXPECT_EQ(flashed, total);
}

TEST(split, fires_the_same_72_angles_wherever_the_marker_is) {
    std::multiset<long> first;
    for (double a : {90.0, 200.0}) {
        attack_run run;
        run.marker().angle_offset = a;
        run.sphere().offset = 33; // left over by an earlier attack: split sets it itself
        run.play("att_basic_split", 200);
        EXPECT_EQ(run.created_per_moment, (std::vector<int>{18, 0, 18, 18, 0, 18}));
        std::multiset<long> angles;
        run.g.w.each_of<projectile_basic>([&](projectile_basic& p) {
            // Thousandths of a degree as whole numbers let the two runs compare exactly despite
            // rounding noise, and the multiset keeps repeated angles.
            angles.insert(std::lround(wrap360(-p.move_direction) * 1000));
        });
        EXPECT_EQ(angles.size(), 72u);
        if (first.empty())
            first = angles;
        else
            EXPECT_EQ(angles, first);
    }
}

TEST(menu, plays_the_heartbeat_and_creates_nothing) {
    attack_run run;
    run.g.sound.keep_log(true);
    run.g.w.each(kind_id::hexagon_particle, [](entity& e) { e.fill = 1; });
    run.play("att_menu", 50);
    EXPECT_EQ(run.created_per_moment, std::vector<int>{0});
    ASSERT_EQ(run.g.sound.log().size(), 1u);
    EXPECT_EQ(run.g.sound.log()[0].name, "muffled_bass_1");
    EXPECT_EQ(run.g.sound.log()[0].step, run.moment_steps[0]);
}

TEST(attack_runtime, start_restart_abandon_stop_and_no_loop) {
    attack_run run;
    auto& s = run.sphere();
    // Counts over the whole log, so the expected numbers below are running totals: 1, 2 after the
    // restart, still 2 after the stop, then 4.
    const auto kicks = [&] {
        int n = 0;
        for (const auto& e : run.g.sound.log()) n += e.name == "kick";
        return n;
    };
    run.g.sound.keep_log(true);
    const attack& split = *attack_by_name("att_basic_split");
    s.start_attack(split); // kicks at moments 0 and 3
    run.g.run(60);
    EXPECT_EQ(kicks(), 1);
    s.start_attack(split); // the same attack again: from moment 0
    // The position is back at 0 at once, before another step runs.
    EXPECT_EQ(s.attack_position, 0);
    run.g.run(1);
    EXPECT_EQ(kicks(), 2);
    const int before = run.g.w.count(kind_id::projectile_basic);
    s.stop_attack();
    run.g.run(300);
    EXPECT_EQ(kicks(), 2); // nothing more of the stopped attack
    EXPECT_FALSE(s.attack_running);
    EXPECT_GE(before, 18);
    s.start_attack(title_heartbeat());
    run.g.run(1);
    s.start_attack(split);
    run.g.run(400); // runs whole once, then stays quiet
    EXPECT_EQ(kicks(), 4);
    // The position keeps counting steps after the last moment, which is how the test sees that it
    // did not wrap round to start again.
    EXPECT_EQ(s.attack_position, 400);
}

} // namespace
} // namespace gyre
