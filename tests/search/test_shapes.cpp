// The shapes the search measures against are the game's own: the marker as its step places
// it, a straight projectile as a ring fires it and the step moves it, age by age.
#include "attacks/catalogue.h"
#include "core/field.h"
#include "projectiles/projectile_basic.h"
#include "search/field.h"
#include "search/flights.h"
#include "support/attack_run.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::attack_run;

bool same_shape(const hazard_shape& a, const hazard_shape& b) {
    return a.at.x == b.at.x && a.at.y == b.at.y && a.t.angle == b.t.angle && a.t.c == b.t.c &&
           a.t.s == b.t.s && a.sx == b.sx && a.sy == b.sy && a.rect.left == b.rect.left &&
           a.rect.right == b.rect.right && a.rect.top == b.rect.top &&
           a.rect.bottom == b.rect.bottom;
}

TEST(search_shapes, the_marker_stands_where_the_games_own_step_puts_it) {
    shape_tables tables;
    for (double angle : {90.0, 0.0, 45.0, -135.0, 359.0, 721.0, -36001.0}) {
        attack_run run;
        run.marker().angle_offset = angle;
        run.g.run(1);
        EXPECT_TRUE(same_shape(tables.marker(angle), shape_of(run.marker()))) << angle;
        EXPECT_NEAR(tables.marker(angle).distance, orbit_radius, 1e-9) << angle;
    }
}

TEST(search_shapes, a_flight_is_the_aimed_rings_own_projectile_age_by_age) {
    // The first ring of the aimed walls, fired at the marker at 90, and the table's flights
    // for the same polar angles: the same shape at every age near the orbit.
    attack_run run;
    run.sphere().start_attack(*attack_by_name("att_basic_wall_spam"));
    run.g.run(1); // fires in this step: age 0
    std::vector<projectile_basic*> shots;
    run.g.w.each_of<projectile_basic>([&](projectile_basic& b) { shots.push_back(&b); });
    ASSERT_EQ(shots.size(), 24u);
    shape_tables tables;
    std::vector<double> ps;
    for (const projectile_basic* b : shots) ps.push_back(-b->display_angle);
    tables.prepare_flights(ps, 4);
    std::size_t compared = 0;
    for (int age = 0; age < 260; ++age) {
        for (std::size_t k = 0; k < shots.size(); ++k) {
            const flight& f = tables.flight_of(ps[k], 4);
            const hazard_shape real = shape_of(*shots[k]);
            EXPECT_EQ(f.near(age), near_orbit(real.distance, real.reach)) << ps[k] << " " << age;
            if (!f.near(age)) continue;
            EXPECT_TRUE(same_shape(f.shape(age), real)) << ps[k] << " age " << age;
            ++compared;
        }
        run.g.run(1);
    }
    EXPECT_GT(compared, 24u * 100) << "the flights pass the orbit within the steps watched";
}

} // namespace
} // namespace gyre
