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
