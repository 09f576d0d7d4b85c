/*
 * Launches single moments of the flower, reverse, galaxy and hybrid attacks straight onto a quiet
 * field, then steps the world and checks how the polar projectiles move. Launch state is read
 * before the first step, because motion changes the same polar fields the launch filled in. Most
 * tests hold the projectiles through handles, which give null once a projectile has vanished, so
 * lifetimes can be checked to the exact step. Expected distances, turns and switch steps are plain
 * numbers that follow from constant speeds or steady accelerations.
 */
#include "attacks/runtime.h"
#include "core/field.h"
#include "core/handle.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "support/attack_run.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gyre {
namespace {

using testing::attack_run;

// Runs moment i of an attack on a quiet field; hands back what it launched of kind T, in order.
template <class T>
std::vector<handle<T>> launched(attack_run& run, std::string_view name, std::size_t i) {
    world& w = run.g.w;
    // New entities are appended, so everything from this index on was made by the moment. No step
    // is run here, so callers see the projectiles exactly as launched.
    const std::size_t before = w.entities().size();
    run_moment(w, run.sphere(), attack_by_name(name)->moments.at(i));
    std::vector<handle<T>> out;
    // The kind check makes the cast below valid and leaves out other kinds, such as the warning
    // markers of reverse projectiles, so positions in the result count only T.
    for (std::size_t k = before; k < w.entities().size(); ++k)
        if (w.entities()[k]->kind == T::kind_of)
            out.emplace_back(w, static_cast<T&>(*w.entities()[k]));
    return out;
}

// The polar angles a moment launches at, as a sorted list of values below 360.
std::vector<double> launch_angles(std::string_view name, std::size_t i) {
    // A fresh run for each call means that the moment starts from an untouched sphere, without the
    // effects of the attack's earlier moments.
    attack_run run;
    std::vector<double> out;
    const std::size_t before = run.g.w.entities().size();
    run_moment(run.g.w, run.sphere(), attack_by_name(name)->moments.at(i));
    for (std::size_t k = before; k < run.g.w.entities().size(); ++k) {
        const entity& e = *run.g.w.entities()[k];
        if (e.kind == kind_id::projectile_marker) continue;
        // The heading is negated to get back the polar angle. Rounding to a millionth can lift
        // 359.9999999 to 360, which the next line folds to 0 so that the same direction always
        // sorts to the same place.
        double p = std::round(wrap360(-heading(sphere_position, e.pos())) * 1e6) / 1e6;
        out.push_back(p == 360 ? 0 : p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(flower_attacks, doubled_launches_start_together_and_part_from_their_first_step) {
    for (const char* name : {"att_flower_8", "att_flower_9"}) {
        attack_run run;
        const auto petals = launched<projectile_rotator>(run, name, 0);
        ASSERT_EQ(petals.size(), 24u) << name;
        std::map<double, std::vector<const projectile_rotator*>> at_angle;
        for (const auto& h : petals) {
            const projectile_rotator* r = h.get(run.g.w);
            // Grouping by the exact launch angle has to happen before the first step. Afterwards
            // the map key still holds the launch angle, while the projectile's own angle_offset
            // has moved on.
            at_angle[r->polar.angle_offset].push_back(r);
        }
        EXPECT_EQ(at_angle.size(), 12u) << name;
        run.g.run(1);
        for (const auto& [angle, pair] : at_angle) {
            ASSERT_EQ(pair.size(), 2u) << name << " at " << angle;
            EXPECT_EQ(pair[0]->polar.central_distance, pair[1]->polar.central_distance) << name;
            EXPECT_NE(pair[0]->polar.angle_offset, pair[1]->polar.angle_offset) << name;
        }
    }
}

TEST(flower_attacks, the_bursts_never_turn_about_the_sphere) {
    for (const char* name : {"att_flower_6", "att_flower_7"}) {
        attack_run run;
        const auto petals = launched<projectile_rotator>(run, name, 0);
        ASSERT_FALSE(petals.empty()) << name;
        std::vector<double> angle, facing;
        // The reference angles are taken after one step, not at launch, and each petal must still
        // exist at that point. Later a petal may vanish, and the loop then passes over it.
        run.g.run(1);
        for (const auto& h : petals) {
            angle.push_back(h.get(run.g.w)->polar.angle_offset);
            facing.push_back(h.get(run.g.w)->display_angle);
        }
        // Out, back and out again: the radial speed swings, the angle stays.
        for (int step = 2; step <= 150; ++step) {
            run.g.run(1);
            for (std::size_t k = 0; k < petals.size(); ++k) {
                const projectile_rotator* r = petals[k].get(run.g.w);
                if (!r) continue;
                EXPECT_EQ(r->polar.angle_offset, angle[k]) << name << " step " << step;
                EXPECT_EQ(r->display_angle, facing[k]) << name << " step " << step;
            }
        }
    }
}

TEST(reverse_attacks, the_second_ring_comes_in_halfway_between_the_spokes_of_the_first) {
    const auto first = launch_angles("att_flower_reverse_1", 0);
    const auto second = launch_angles("att_flower_reverse_1", 2);
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(second.size(), first.size());
    // Twenty even spokes stand 18 degrees apart, so halfway is 9. The sorted lists pair up index
    // by index because the second ring lies 9 degrees lower without any spoke wrapping below 0.
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(first[k] - second[k], 9, 1e-6);
}

TEST(reverse_attacks, the_pairs_of_reverse_3_turn_apart_and_vanish_together_on_step_351) {
    attack_run run;
    const auto ring = launched<projectile_reverse>(run, "att_flower_reverse_3", 0);
    ASSERT_EQ(ring.size(), 20u);
    std::vector<double> start;
    for (const auto& h : ring) start.push_back(h.get(run.g.w)->polar.angle_offset);
    run.g.run(350);
    std::multiset<long> turns;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const projectile_reverse* r = ring[k].get(run.g.w);
        ASSERT_NE(r, nullptr) << k;
        EXPECT_NEAR(r->polar.central_distance, 600, 1e-9);
        // Turns are keyed in tenths of a degree. At 0.2 degrees a step, 350 steps give 70 degrees,
        // so the key is 700 or -700.
        turns.insert(std::lround((r->polar.angle_offset - start[k]) * 10));
    }
    // Ten of each way: 70 degrees after 350 steps, 70.2 as they go in the next.
    EXPECT_EQ(turns.count(700), 10u);
    EXPECT_EQ(turns.count(-700), 10u);
    run.g.run(1);
    for (const auto& h : ring) EXPECT_EQ(h.get(run.g.w), nullptr);
}

TEST(reverse_attacks, the_slow_ring_of_reverse_4_stands_at_947_when_the_fast_one_vanishes) {
    attack_run run;
    const auto rings = launched<projectile_reverse>(run, "att_flower_reverse_4", 0);
    std::vector<handle<projectile_reverse>> fast, slow;
    // The radial speed at launch is what separates the two rings: exactly -4 is the fast one,
    // anything else the slow one. It must be read before any step is run.
    for (const auto& h : rings) (h.get(run.g.w)->polar.d_speed == -4 ? fast : slow).push_back(h);
    ASSERT_EQ(fast.size(), 30u);
    ASSERT_EQ(slow.size(), 12u);
    run.g.run(350);
    for (const auto& h : fast) EXPECT_NE(h.get(run.g.w), nullptr);
    // The fast ring has to be complete after 350 steps and gone after 351, which pins the step it
    // vanishes in. The slow ring's distance is therefore the one after 351 steps.
    run.g.run(1);
    for (const auto& h : fast) EXPECT_EQ(h.get(run.g.w), nullptr);
    for (const auto& h : slow) {
        ASSERT_NE(h.get(run.g.w), nullptr);
        EXPECT_NEAR(h.get(run.g.w)->polar.central_distance, 947, 1e-9);
    }
}

TEST(galaxy_attacks, the_second_ring_of_galaxy_1_mirrors_the_first_across_angle_0) {
    const auto first = launch_angles("att_galaxy_1", 0);
    const auto second = launch_angles("att_galaxy_1", 2);
    std::vector<double> mirrored;
    // Mirroring turns 72 into 288. Angle 0 maps to itself and is kept at 0, since launch_angles
    // never yields 360. The mirror also reverses the order, so the list is sorted again before
    // comparing.
    for (double a : first) mirrored.push_back(a == 0 ? 0 : 360 - a);
    std::sort(mirrored.begin(), mirrored.end());
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(second, mirrored);
}

TEST(galaxy_attacks, emitters_stand_where_their_motion_takes_them) {
    const struct {
        const char* name;
        int steps;
        double distance; // from the sphere
        double turn;     // clockwise from the launch angle
    } cases[] = {
        {"att_galaxy_1", 100, 900, 0},    {"att_galaxy_1", 200, 1300, 0},
        {"att_galaxy_2", 80, 820, 24},    {"att_galaxy_2", 200, 1300, 60},
        {"att_galaxy_3", 61, 735.4, 6.1}, {"att_galaxy_4", 100, 900, std::nan("")},
    };
    // The two galaxy_1 rows fit a steady 4 a step from distance 500: 500 + 4 * 100 = 900 and 500 +
    // 4 * 200 = 1300. The galaxy_2 turns fit 0.3 degrees a step, 24 after 80 steps and 60 after
    // 200. A turn of NaN means that the angle is not checked, as galaxy_4 swings back and forth.
    for (const auto& c : cases) {
        attack_run run;
        const auto ring = launched<projectile_generator_1>(run, c.name, 0);
        ASSERT_FALSE(ring.empty()) << c.name;
        std::vector<double> start;
        for (const auto& h : ring) start.push_back(h.get(run.g.w)->polar.angle_offset);
        run.g.run(c.steps);
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const projectile_generator_1* g = ring[k].get(run.g.w);
            ASSERT_NE(g, nullptr) << c.name << " after " << c.steps;
            EXPECT_NEAR(g->polar.central_distance, c.distance, 1e-9) << c.name << " " << c.steps;
            if (!std::isnan(c.turn)) {
                EXPECT_NEAR(g->polar.angle_offset - start[k], c.turn, 1e-9) << c.name;
            }
        }
    }
}

TEST(galaxy_attacks, the_oscillators_of_galaxy_3_and_4_switch_on_their_steps) {
    const struct {
        const char* name;
        bool radial;                   // the radial oscillator, else the angular one
        std::vector<int> switch_steps; // steps of motion in which it switches
        std::vector<double> speeds;    // the speed just after each switch
    } cases[] = {
        {"att_galaxy_3", true, {11, 61, 86, 136}, {8.4, -1.6, 8.4, -1.6}},
        {"att_galaxy_4", false, {6, 20, 34, 48}, {0.7, -0.7, 0.7, -0.7}},
    };
    // Between switches the speed changes evenly. For galaxy_3 it falls from 8.4 to -1.6 in 50
    // steps, 0.2 a step, and climbs back in 25, 0.4 a step. For galaxy_4 it crosses 1.4 in 14
    // steps, 0.1 a step, in both directions.
    for (const auto& c : cases) {
        attack_run run;
        const auto ring = launched<projectile_generator_1>(run, c.name, 0);
        ASSERT_FALSE(ring.empty()) << c.name;
        // This reference stays on the live emitter, so every read in the loop sees its current
        // motion. The launch angle is copied out because angle_offset itself changes.
        const auto& p = ring[0].get(run.g.w)->polar;
        const double launch_angle = p.angle_offset;
        std::vector<int> steps;
        std::vector<double> speeds;
        double least = 0, most = 0;
        // The emitter's direction is 0 until its first switch, so starting from 0 keeps the launch
        // itself from being logged as one.
        int dir = 0;
        for (int step = 1; step <= c.switch_steps.back(); ++step) {
            run.g.run(1);
            const int now = c.radial ? p.ddir : p.adir;
            if (now != dir) {
                steps.push_back(step);
                // The speed is a sum of many small additions, so it is rounded to nine decimals to
                // let the lists be compared exactly.
                speeds.push_back(std::round((c.radial ? p.d_speed : p.a_speed) * 1e9) / 1e9);
                dir = now;
            }
            least = std::min(least, p.angle_offset - launch_angle);
            most = std::max(most, p.angle_offset - launch_angle);
        }
        EXPECT_EQ(steps, c.switch_steps) << c.name;
        EXPECT_EQ(speeds, c.speeds) << c.name;
        if (!c.radial) {
            // It swings between just counter-clockwise of its launch angle and 4.8 clockwise.
            EXPECT_NEAR(least, -0.1, 1e-9);
            EXPECT_NEAR(most, 4.8, 1e-9);
        }
    }
}

TEST(hybrid, the_inward_and_outward_rings_cross_the_orbit_on_the_same_step) {
    attack_run run;
    run_moment(run.g.w, run.sphere(), attack_by_name("att_flower_hybrid_1")->moments[0]);
    std::vector<projectile_reverse*> in;
    std::vector<projectile_rotator*> out;
    run.g.w.each_of<projectile_reverse>([&](projectile_reverse& r) { in.push_back(&r); });
    run.g.w.each_of<projectile_rotator>([&](projectile_rotator& r) { out.push_back(&r); });
    ASSERT_EQ(in.size(), 20u);
    ASSERT_EQ(out.size(), 20u);
    // 0 stands for not yet crossed, which works because steps count from 1. Only the first
    // crossing is kept.
    std::vector<int> in_crossed(20, 0), out_crossed(20, 0);
    for (int step = 1; step <= 200; ++step) {
        run.g.run(1);
        for (std::size_t k = 0; k < 20; ++k) {
            if (!in_crossed[k] && in[k]->polar.central_distance < orbit_radius)
                in_crossed[k] = step;
            if (!out_crossed[k] && out[k]->polar.central_distance > orbit_radius)
                out_crossed[k] = step;
        }
        if (step == 188) {
            // 37.6 degrees is what a relative turn of 0.2 a step from a shared launch angle gives
            // after 188 steps. The k-th projectile of one ring is paired with the k-th of the
            // other.
            for (std::size_t k = 0; k < 20; ++k)
                EXPECT_NEAR(out[k]->polar.angle_offset - in[k]->polar.angle_offset, 37.6, 1e-9);
        }
    }
    EXPECT_EQ(in_crossed, std::vector<int>(20, 188));
    EXPECT_EQ(out_crossed, std::vector<int>(20, 188));
}

} // namespace
} // namespace gyre
