#include "attacks/runtime.h"
#include "core/field.h"
#include "projectiles/projectile_basic.h"
#include "support/attack_run.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace gyre {
namespace {

using testing::attack_run;

TEST(star_attacks, rings_turn_once_per_ring_and_mirror_each_other) {
    struct spoke_set {
        std::vector<std::vector<double>> rings; // polar angles, in emission order
    };
    spoke_set seen[2];
    const char* names[2] = {"att_star_01", "att_star_02"};
    const double turn[2] = {0.4, -0.4};
    for (int s = 0; s < 2; ++s) {
        const attack* a = attack_by_name(names[s]);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->moments.size(), 63u);
        attack_run run;
        run.sphere().offset = 33; // whatever an earlier attack left
        run.sphere().off_mod = 7;
        double offset = 0; // n additions of the turn, one per ring
        int total = 0;
        for (std::size_t i = 0; i < 63; ++i) {
            const std::size_t before = run.g.w.entities().size();
            run_moment(run.g.w, run.sphere(), a->moments[i]);
            std::vector<const projectile_basic*> ring;
            for (std::size_t k = before; k < run.g.w.entities().size(); ++k) {
                const entity* e = run.g.w.entities()[k];
                ASSERT_EQ(e->kind, kind_id::projectile_basic);
                ring.push_back(static_cast<const projectile_basic*>(e));
            }
            const bool snare_only = i == 20 || i == 61;
            if (snare_only) {
                EXPECT_TRUE(ring.empty()) << names[s] << " moment " << i;
                continue;
            }
            if (i > 0) offset += turn[s];
            ASSERT_EQ(ring.size(), 18u) << names[s] << " moment " << i;
            std::vector<double> angles;
            for (std::size_t k = 0; k < 18; ++k) {
                const double p = offset + 15 + 20.0 * k;
                const projectile_basic& b = *ring[k];
                EXPECT_NEAR(b.move_direction, -p, 1e-9) << names[s] << " moment " << i;
                EXPECT_EQ(b.display_angle, b.move_direction);
                EXPECT_EQ(b.move_speed, 4);
                const vec2 from = polar(sphere_position, 500, p);
                EXPECT_NEAR(b.x, from.x, 1e-9);
                EXPECT_NEAR(b.y, from.y, 1e-9);
                angles.push_back(-b.move_direction);
            }
            seen[s].rings.push_back(angles);
            total += 18;
        }
        EXPECT_EQ(total, 1098) << names[s];
        EXPECT_EQ(seen[s].rings.size(), 61u);
        EXPECT_NEAR(run.sphere().offset, 60 * turn[s], 1e-9) << names[s];
        EXPECT_EQ(run.sphere().off_mod, turn[s]);
        // Through the runtime: every moment runs once, inside the attack's window.
        attack_run played;
        played.play(names[s], 380);
        std::vector<int> per_moment(63, 18);
        per_moment[20] = per_moment[61] = 0;
        EXPECT_EQ(played.created_per_moment, per_moment) << names[s];
    }
    // The first rings are the same; each later ring of the second is the first's
    // reflected across polar angle 15.
    const auto as_set = [](std::vector<double> v) {
        for (double& a : v) a = std::round(wrap360(a) * 1e6) / 1e6;
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(seen[0].rings[0], seen[1].rings[0]);
    for (std::size_t n = 0; n < 61; ++n) {
        std::vector<double> reflected;
        for (double p : seen[0].rings[n]) reflected.push_back(30 - p);
        EXPECT_EQ(as_set(reflected), as_set(seen[1].rings[n])) << "ring " << n;
    }
    // On the screen, where y grows downward, a positive cross product of the
    // first spoke of ring 0 and of ring 1 is a clockwise turn.
    for (int s = 0; s < 2; ++s) {
        const vec2 p0 = polar({0, 0}, 1, seen[s].rings[0][0]);
        const vec2 p1 = polar({0, 0}, 1, seen[s].rings[1][0]);
        const double cross = p0.x * p1.y - p0.y * p1.x;
        if (s == 0) {
            EXPECT_GT(cross, 0) << "att_star_01 turns clockwise";
        } else {
            EXPECT_LT(cross, 0) << "att_star_02 turns counter-clockwise";
        }
    }
}

} // namespace
} // namespace gyre
