// A path the search plans, played in the game itself: the marker is never hit, and the
// clearance the game's own entities leave it, step by step, is the one the plan gives.
#include "attacks/catalogue.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "search/recorder.h"
#include "search/survival.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::game;

TEST(planned_paths, a_planned_path_played_with_the_arrow_keys_keeps_its_clearance) {
    const struct {
        const char* attack;
        int start;
    } rows[] = {
        {"att_flower_reverse_4", 0}, // the tightest of the fixed attacks
        {"att_basic_wall_spam", 37}, // aimed where the marker stood
        {"att_galaxy_3", 200},       // emitters that fire sideways
    };
    shape_tables tables;
    for (const auto& r : rows) {
        const attack& a = *attack_by_name(r.attack);
        const hazard_field f = attack_field(a);
        survival_search search(f, tables, 0, r.start, r.start);
        const survival_plan p = search.plan(r.start);
        ASSERT_TRUE(p.survives) << r.attack;

        // The same quiet field the search's field was recorded on, but with nothing to
        // save the marker: a hit ends the run and brings a play button back.
        game g;
        g.w.remove_all(kind_id::play_button);
        g.w.first<evilsphere>()->can_attack = 1 << 30;
        g.run(1);
        player& marker = *g.w.first<player>();
        marker.angle_offset = r.start;
        g.w.first<evilsphere>()->start_attack(a);
        double before = r.start;
        for (std::size_t k = 0; k < p.angles.size(); ++k) {
            const double want = p.angles[k];
            g.run(1, game::holding(want > before   ? std::initializer_list<key>{key::left}
                                   : want < before ? std::initializer_list<key>{key::right}
                                                   : std::initializer_list<key>{}));
            before = want;
            ASSERT_EQ(marker.angle_offset, want) << r.attack << " step " << k + 1;
            ASSERT_FALSE(g.w.exists(kind_id::play_button)) << r.attack << " hit in step " << k + 1;
            double least = clearance_horizon;
            const hazard_shape m = shape_of(marker);
            g.w.each(kind_id::hazard_parent,
                     [&](entity& e) { least = std::min(least, gap_between(m, shape_of(e))); });
            EXPECT_NEAR(least, p.clearance[k], 1e-6) << r.attack << " step " << k + 1;
        }
    }
}

} // namespace
} // namespace gyre
