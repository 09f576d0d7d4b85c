#include "attacks/polar_attack_cases.h"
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

using testing::attack_case;
using testing::launch;
using testing::polar_attacks;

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
