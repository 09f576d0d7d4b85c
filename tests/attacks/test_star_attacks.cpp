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
        // Counts from the attack itself: its moments, the spokes of its ring, and the
        // moments that fire one.
        const std::size_t moments = a->moments.size();
        const auto rings_in = [&](std::size_t i) {
            for (const operation& op : a->moments[i].ops)
                if (std::holds_alternative<ring_emission>(op)) return true;
            return false;
        };
        ASSERT_TRUE(std::holds_alternative<ring_emission>(a->moments[0].ops.back()));
        const std::size_t spokes = std::get<ring_emission>(a->moments[0].ops.back()).angles.size();
        std::size_t ring_moments = 0;
        for (std::size_t i = 0; i < moments; ++i) ring_moments += rings_in(i);
        ASSERT_GT(ring_moments, 2u);
        ASSERT_EQ(spokes, 18u) << "the spokes every 20 degrees";
        attack_run run;
        run.sphere().offset = 33; // whatever an earlier attack left
        run.sphere().off_mod = 7;
        double offset = 0; // n additions of the turn, one per ring
        int total = 0;
        for (std::size_t i = 0; i < moments; ++i) {
            const std::size_t before = run.g.w.entities().size();
            run_moment(run.g.w, run.sphere(), a->moments[i]);
            std::vector<const projectile_basic*> ring;
            for (std::size_t k = before; k < run.g.w.entities().size(); ++k) {
                const entity* e = run.g.w.entities()[k];
                ASSERT_EQ(e->kind, kind_id::projectile_basic);
                ring.push_back(static_cast<const projectile_basic*>(e));
            }
            const bool snare_only = !rings_in(i);
            if (snare_only) {
                EXPECT_TRUE(ring.empty()) << names[s] << " moment " << i;
                continue;
            }
            if (i > 0) offset += turn[s];
            ASSERT_EQ(ring.size(), spokes) << names[s] << " moment " << i;
            std::vector<double> angles;
            for (std::size_t k = 0; k < spokes; ++k) {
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
            total += static_cast<int>(spokes);
        }
        EXPECT_EQ(total, static_cast<int>(ring_moments * spokes)) << names[s];
        EXPECT_EQ(seen[s].rings.size(), ring_moments);
        EXPECT_NEAR(run.sphere().offset, static_cast<double>(ring_moments - 1) * turn[s], 1e-9)
            << names[s];
        EXPECT_EQ(run.sphere().off_mod, turn[s]);
        // Through the runtime: every moment runs once, inside the attack's window.
        attack_run played;
        played.play(names[s], 380);
        std::vector<int> per_moment;
        for (std::size_t i = 0; i < moments; ++i)
            per_moment.push_back(rings_in(i) ? static_cast<int>(spokes) : 0);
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
    ASSERT_EQ(seen[0].rings.size(), seen[1].rings.size());
    for (std::size_t n = 0; n < seen[0].rings.size(); ++n) {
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
