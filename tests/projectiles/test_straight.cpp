#include "playfield/camera.h"
#include "presentation/palette.h"
#include "projectiles/projectile_basic.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <vector>

namespace gyre {
namespace {

using testing::game;

// Side by side in one run, projectiles at every stage of a flash: each takes the blend of
// its own fill, however the fills of its neighbours run, and then fades.
TEST(straight_projectile, each_in_a_run_is_tinted_by_its_own_fill) {
    game g;
    const double settled = 0.8 + 0.05 + 0.05 + 0.05 + 0.05; // where a hazard flash ends, off 1
    ASSERT_NE(settled, 1.0);
    const std::vector<double> fills{1, 0.8, 0.8, 1, 0.85, settled, settled, 0.8, 1, settled, 0.4};
    std::vector<projectile_basic*> run;
    for (double fill : fills) {
        projectile_basic& b = fire_basic(g.w, polar(sphere_position, 700, 30), -30.0, 4);
        b.fill = fill;
        run.push_back(&b);
    }
    g.run(1);
    const colour slot = g.w.first<camera>()->slot(slot_projectile);
    ASSERT_NE(slot, white);
    for (std::size_t k = 0; k < fills.size(); ++k) {
        EXPECT_EQ(run[k]->tint, flash_tint(slot, fills[k])) << "projectile " << k;
        double faded = fills[k];
        fade(faded);
        EXPECT_EQ(run[k]->fill, faded) << "projectile " << k;
    }
}

} // namespace
} // namespace gyre
