// The search's field against the game itself: a marker that never moves is hit in the
// step the search predicts, attack by attack, in a real practice run.
#include "attacks/catalogue.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "search/recorder.h"
#include "search/survival.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;

// A practice run of one attack with no key ever pressed: the steps at which the first
// attack started and at which the run ended, if it did within `steps` of the start.
struct idle_run {
    std::uint64_t started = 0; // the step whose step phase started the first attack
    std::uint64_t ended = 0;   // the step in which the marker was hit
};

idle_run run_idle(const attack& a, std::uint64_t steps) {
    game g(a.name);
    g.run(1);
    g.w.step(click_on(g.w, kind_id::play_button));
    idle_run r;
    for (int k = 0;
         k < 1000 && r.ended == 0 && (r.started == 0 || g.w.step_number() < r.started + steps);
         ++k) {
        g.run(1);
        const evilsphere& s = *g.w.first<evilsphere>();
        if (r.started == 0 && s.current_attack() == &a && s.attack_running &&
            s.attack_position == 0)
            r.started = g.w.step_number();
        // The end of a run stops the clock.
        if (r.started != 0 && g.w.first<camera>()->timer0 < 0) r.ended = g.w.step_number();
    }
    return r;
}

TEST(idle_death, the_search_predicts_the_step_an_idle_marker_is_hit_in_a_real_run) {
    // Attack by attack: the step of its own field in which the search says a marker that
    // stands at 90 is hit, next to the step the game's own run ends in (-1: not in the steps
    // watched). When the search says never, only a later attack, 400 steps on or more, may
    // end the run.
    shape_tables tables;
    std::ostringstream table;
    for (const attack& a : attack_catalogue()) {
        if (&a == &title_heartbeat()) continue;
        const hazard_field f = attack_field(a);
        survival_search search(f, tables, 0, 90, 90);
        const int predicted = search.idle_death(90);
        // Up to the start of the next attack and a little on, when the search says never.
        const idle_run real = run_idle(a, predicted > 0 ? predicted + 1 : 450);
        EXPECT_NE(real.started, 0u) << a.name;
        const long long seen = real.ended ? static_cast<long long>(real.ended - real.started) : -1;
        table << a.name << " " << predicted << " " << seen << "\n";
        if (predicted > 0) {
            EXPECT_EQ(seen, predicted) << a.name;
        } else if (real.ended != 0) {
            EXPECT_GT(seen, 400) << a.name << ": hit before the next attack";
        }
        // A ring aimed at a marker that never moves cannot miss it.
        if (a.name == "att_basic_wall_spam") {
            EXPECT_GT(predicted, 0);
        }
    }
    std::cout << "attack, predicted hit, hit in the game (steps from its first moment)\n"
              << table.str();
}

} // namespace
} // namespace gyre
