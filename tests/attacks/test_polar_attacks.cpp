#include "attacks/runtime.h"
#include "presentation/field.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "support/attack_run.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace gyre {
namespace {

using testing::attack_run;

// The polar angles from start by step, below 360.
std::vector<double> every(double start, double step) {
    std::vector<double> v;
    for (double a = start; a < 360; a += step) v.push_back(a);
    return v;
}

// The emitter fields a galaxy launch leaves.
struct emitter {
    double sh_offset = 0, sh_interval = 100, sh_speed = 2;
};

// One launch of a table: its kind, its polar angles in order, its fields.
struct launch {
    kind_id kind;
    std::vector<double> angles;
    polar_fields fields; // angle_offset is each angle in turn
    std::optional<emitter> sh;
};

using moments = std::vector<std::vector<launch>>; // the launches of each moment

// Launch profiles of the flowers, with the angular speed of the launch.
polar_fields petal(double a) {
    return {.central_distance = 500, .d_speed = 4, .a_speed = a};
}
launch flower(const std::vector<double>& angles, polar_fields f) {
    return {kind_id::projectile_rotator, angles, f, {}};
}
polar_fields swing(double a) { // att_flower_3
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = a,
            .facc = 0.1,
            .ftr = 6,
            .bacc = -0.1,
            .btr = 2};
}
polar_fields wide_swing() { // att_flower_4
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = 0.4,
            .facc = 0.2,
            .ftr = 10,
            .bacc = -0.2,
            .btr = -2};
}
polar_fields pulse() { // att_flower_5
    return {.central_distance = 500,
            .d_speed = 4,
            .a_speed = 0.2,
            .cwacc = 0.02,
            .cwtr = 0.4,
            .ccacc = -0.02,
            .cctr = 0};
}
polar_fields fast_burst() { // att_flower_6 and att_flower_7
    return {.central_distance = 500,
            .d_speed = 16.1,
            .facc = 0.8,
            .ftr = 20,
            .bacc = -0.4,
            .btr = -1.001};
}

launch inward(const std::vector<double>& angles, double a) {
    return {kind_id::projectile_reverse,
            angles,
            {.central_distance = 2000, .d_speed = -4, .a_speed = a},
            {}};
}
launch slow_inward(const std::vector<double>& angles) {
    return {kind_id::projectile_reverse, angles, {.central_distance = 2000, .d_speed = -3}, {}};
}
launch outward(const std::vector<double>& angles, double a) {
    return {kind_id::projectile_rotator, angles, petal(a), {}};
}

// The inward rings' lists follow their rule; the emitters' are written out as the
// tables give them (K stops at 270: a sixth angle, 342, would be -18 again).
const std::vector<double> list_a = every(15, 18), list_b = every(6, 18), list_c = every(3, 36),
                          list_d = every(7, 36), list_e = every(11, 36), list_f = every(15, 36),
                          list_g = every(6, 12), list_h = every(15, 30), list_i = every(0, 12);
const std::vector<double> list_j{18, 90, 162, 234, 306}, list_k{-18, 54, 126, 198, 270},
    list_l{18, 108, 198, 288}, list_m{18, 63, 108, 153, 198, 243, 288, 333},
    list_n{18, 72, 126, 180, 234, 288, 342};

launch galaxy(const std::vector<double>& angles, polar_fields f, emitter sh) {
    return {kind_id::projectile_generator_1, angles, f, sh};
}
polar_fields straight_out(double a) {
    return {.central_distance = 500, .d_speed = 4, .a_speed = a};
}

struct attack_case {
    const char* name;
    moments launches;
};

// Every polar attack, moment by moment, as its table reads.
std::vector<attack_case> polar_attacks() {
    const auto s30 = [](double s) { return every(s, 30); };
    const auto s24 = [](double s) { return every(s, 24); };
    const auto s8 = [](double s) { return every(s, 8); };
    const auto s18 = every(15, 18), s20 = every(15, 20);
    const polar_fields surge{.central_distance = 500,
                             .d_speed = 4,
                             .a_speed = 0.1,
                             .facc = 0.4,
                             .ftr = 8,
                             .bacc = -0.2,
                             .btr = -1.4};
    const polar_fields sway{.central_distance = 500,
                            .d_speed = 4,
                            .a_speed = 0.1,
                            .cwacc = 0.1,
                            .cwtr = 0.6,
                            .ccacc = -0.1,
                            .cctr = -0.6};
    const auto pair = [](const std::vector<double>& l, double a, double b) {
        return std::vector<launch>{flower(l, petal(a)), flower(l, petal(b))};
    };
    return {
        {"att_flower_1",
         {{flower(s30(15), petal(0.2))},
          {},
          {flower(s30(15), petal(-0.2))},
          {flower(s30(15), petal(0.2))},
          {},
          {flower(s30(15), petal(-0.2))}}},
        {"att_flower_2",
         {{flower(s18, petal(0.2))},
          {},
          {flower(s18, petal(-0.2))},
          {flower(s18, petal(0.2))},
          {},
          {flower(s18, petal(-0.2))}}},
        {"att_flower_3",
         {{flower(s20, swing(0.1))},
          {},
          {flower(s20, swing(-0.1))},
          {flower(s20, swing(0.1))},
          {},
          {flower(s20, swing(-0.1))}}},
        {"att_flower_4",
         {{flower(s20, wide_swing())},
          {},
          {flower(s20, wide_swing())},
          {flower(s20, wide_swing())},
          {},
          {flower(s20, wide_swing())}}},
        {"att_flower_5",
         {{flower(every(15, 24), pulse())},
          {},
          {flower(every(15, 24), pulse())},
          {flower(every(15, 24), pulse())},
          {},
          {flower(every(15, 24), pulse())}}},
        {"att_flower_6",
         {{flower(s24(15), fast_burst())},
          {},
          {},
          {flower(s24(12), fast_burst())},
          {},
          {flower(s24(9), fast_burst())},
          {},
          {},
          {flower(s24(6), fast_burst())},
          {}}},
        {"att_flower_7",
         {{flower(s8(7), fast_burst())},
          {},
          {},
          {flower(s8(5), fast_burst())},
          {},
          {flower(s8(3), fast_burst())},
          {},
          {},
          {flower(s8(1), fast_burst())},
          {}}},
        {"att_flower_8",
         {pair(s30(15), 0.2, -0.2),
          {},
          pair(s30(12), 0.2, -0.2),
          pair(s30(9), 0.2, -0.2),
          {},
          pair(s30(6), 0.2, -0.2)}},
        {"att_flower_9",
         {pair(s30(15), 0.08, -0.4),
          {},
          {},
          {},
          {},
          pair(s30(12), 0.4, -0.08),
          {},
          {},
          {},
          pair(s30(9), 0.08, -0.4),
          {},
          {},
          {},
          {},
          pair(s30(6), 0.4, -0.08),
          {},
          {},
          {}}},
        {"att_flower_reverse_1",
         {{inward(list_a, 0)},
          {},
          {inward(list_b, 0)},
          {inward(list_a, 0)},
          {},
          {inward(list_b, 0)}}},
        {"att_flower_reverse_2",
         {{inward(list_a, 0.2)},
          {},
          {inward(list_a, -0.2)},
          {inward(list_a, 0.2)},
          {},
          {inward(list_a, -0.2)}}},
        {"att_flower_reverse_3",
         {{inward(list_c, 0.2), inward(list_c, -0.2)},
          {},
          {inward(list_d, 0.2), inward(list_d, -0.2)},
          {inward(list_e, 0.2), inward(list_e, -0.2)},
          {},
          {inward(list_f, 0.2), inward(list_f, -0.2)}}},
        {"att_flower_reverse_4",
         {{inward(list_g, 0), slow_inward(list_h)},
          {},
          {},
          {},
          {inward(list_i, 0)},
          {},
          {},
          {inward(list_g, 0), slow_inward(list_h)},
          {},
          {},
          {},
          {inward(list_i, 0)},
          {}}},
        {"att_flower_hybrid_1",
         {{inward(list_a, 0), outward(list_a, 0.2)},
          {},
          {},
          {inward(list_a, 0), outward(list_a, -0.2)},
          {},
          {inward(list_a, 0), outward(list_a, 0.2)},
          {},
          {},
          {inward(list_a, 0), outward(list_a, -0.2)},
          {}}},
        {"att_galaxy_1",
         {{galaxy(list_j, straight_out(0), {})},
          {},
          {galaxy(list_k, straight_out(0), {})},
          {galaxy(list_j, straight_out(0), {})},
          {},
          {galaxy(list_k, straight_out(0), {})},
          {}}},
        {"att_galaxy_2",
         {{galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {},
          {galaxy(list_l, straight_out(0.3), {90, 40, 8})},
          {}}},
        {"att_galaxy_3",
         {{galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {},
          {},
          {},
          {galaxy(list_m, surge, {0, 50, 8})},
          {}}},
        {"att_galaxy_4",
         {{galaxy(list_n, sway, {90, 100, 6})},
          {},
          {galaxy(list_n, sway, {90, 100, 6})},
          {galaxy(list_n, sway, {90, 100, 6})},
          {},
          {galaxy(list_n, sway, {90, 100, 6})}}},
    };
}

const polar_fields* polar_of(const entity& e) {
    switch (e.kind) {
    case kind_id::projectile_rotator:
        return &static_cast<const projectile_rotator&>(e).polar;
    case kind_id::projectile_reverse:
        return &static_cast<const projectile_reverse&>(e).polar;
    case kind_id::projectile_generator_1:
        return &static_cast<const projectile_generator_1&>(e).polar;
    default:
        return nullptr;
    }
}

void expect_fields(const polar_fields& got, const polar_fields& want, const std::string& at) {
    EXPECT_EQ(got.central_distance, want.central_distance) << at;
    EXPECT_EQ(got.angle_offset, want.angle_offset) << at;
    EXPECT_EQ(got.d_speed, want.d_speed) << at;
    EXPECT_EQ(got.a_speed, want.a_speed) << at;
    EXPECT_EQ(got.facc, want.facc) << at;
    EXPECT_EQ(got.ftr, want.ftr) << at;
    EXPECT_EQ(got.bacc, want.bacc) << at;
    EXPECT_EQ(got.btr, want.btr) << at;
    EXPECT_EQ(got.cwacc, want.cwacc) << at;
    EXPECT_EQ(got.cwtr, want.cwtr) << at;
    EXPECT_EQ(got.ccacc, want.ccacc) << at;
    EXPECT_EQ(got.cctr, want.cctr) << at;
    EXPECT_EQ(got.ddir, 0) << at;
    EXPECT_EQ(got.adir, 0) << at;
}

TEST(polar_attacks, every_moment_launches_its_kinds_at_its_angles_with_its_fields) {
    for (const attack_case& c : polar_attacks()) {
        const attack* a = attack_by_name(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        ASSERT_EQ(a->moments.size(), c.launches.size()) << c.name;
        attack_run run;
        for (std::size_t i = 0; i < a->moments.size(); ++i) {
            // Left over by an earlier attack; every launch sets it itself.
            run.sphere().offset = 77;
            run.marker().angle_offset = 140; // never read
            const std::size_t before = run.g.w.entities().size();
            run_moment(run.g.w, run.sphere(), a->moments[i]);
            std::vector<const entity*> made;
            for (std::size_t k = before; k < run.g.w.entities().size(); ++k) {
                const entity* e = run.g.w.entities()[k];
                EXPECT_NE(e->kind, kind_id::projectile_basic) << c.name;
                if (polar_of(*e)) made.push_back(e);
            }
            std::size_t n = 0;
            for (const launch& l : c.launches[i]) n += l.angles.size();
            const std::string at = std::string(c.name) + " moment " + std::to_string(i);
            ASSERT_EQ(made.size(), n) << at;
            std::size_t k = 0;
            for (const launch& l : c.launches[i]) {
                for (double p : l.angles) {
                    const entity& e = *made[k++];
                    const std::string one = at + " at " + std::to_string(p);
                    ASSERT_EQ(e.kind, l.kind) << one;
                    polar_fields want = l.fields;
                    want.angle_offset = p;
                    expect_fields(*polar_of(e), want, one);
                    // Created at the emission point of its polar angle.
                    const vec2 from = polar(sphere_position, 500, p);
                    EXPECT_NEAR(e.x, from.x, 1e-9) << one;
                    EXPECT_NEAR(e.y, from.y, 1e-9) << one;
                    if (l.sh) {
                        const auto& g = static_cast<const projectile_generator_1&>(e);
                        EXPECT_EQ(g.sh_offset, l.sh->sh_offset) << one;
                        EXPECT_EQ(g.sh_interval, l.sh->sh_interval) << one;
                        EXPECT_EQ(g.sh_speed, l.sh->sh_speed) << one;
                        EXPECT_EQ(g.sh_sides, 2) << one;
                        EXPECT_EQ(g.sh_off_mod, 0) << one;
                        EXPECT_EQ(g.timer0, 100) << one;
                    }
                }
            }
        }
    }
}

TEST(polar_attacks, the_runtime_runs_every_moment_once_with_its_launches) {
    for (const attack_case& c : polar_attacks()) {
        std::vector<int> expected;
        for (const auto& moment_launches : c.launches) {
            int n = 0;
            for (const launch& l : moment_launches) n += static_cast<int>(l.angles.size());
            expected.push_back(n);
        }
        // Polar projectiles made in each step that ran a moment; the emitters'
        // own bursts are straight projectiles and not counted.
        attack_run run;
        const attack* a = attack_by_name(c.name);
        run.sphere().start_attack(a->number);
        std::vector<int> made;
        for (int step = 0; step < 380; ++step) {
            const int position = run.sphere().attack_position;
            const bool moment_now =
                std::any_of(a->moments.begin(), a->moments.end(),
                            [&](const moment& m) { return m.offset == position; });
            run.g.run(1);
            if (!moment_now) continue;
            int n = 0;
            for (kind_id k : {kind_id::projectile_rotator, kind_id::projectile_reverse,
                              kind_id::projectile_generator_1})
                n += run.g.w.created_in_step()[index_of(k)];
            made.push_back(n);
        }
        EXPECT_EQ(made, expected) << c.name;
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
            for (std::size_t k = 0; k < 20; ++k)
                EXPECT_NEAR(out[k]->polar.angle_offset - in[k]->polar.angle_offset, 37.6, 1e-9);
        }
    }
    EXPECT_EQ(in_crossed, std::vector<int>(20, 188));
    EXPECT_EQ(out_crossed, std::vector<int>(20, 188));
}

} // namespace
} // namespace gyre
