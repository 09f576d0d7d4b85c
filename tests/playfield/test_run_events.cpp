// The run's lifecycle as the world tells it: a run with a record and a risen phase that ends
// at a hit, a run left by R and one left by Backspace, each event in its step and in order.
#include "core/run_events.h"
#include "runs_fixture.h"
#include "settings/keys.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;
using testing::hazard_on_marker;
using type = run_event::type;

// A game whose every step's events are kept, with whether a run was on after it.
struct run_events : testing::runs {
    std::vector<run_event> seen;
    std::vector<bool> on;
    void go(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) {
            g.run(1, in);
            const auto& last = g.w.run().last_step();
            for (const run_event& e : last) EXPECT_EQ(e.step, g.w.step_number());
            seen.insert(seen.end(), last.begin(), last.end());
            on.push_back(g.w.run().on());
        }
    }
    void start(bool quiet) {
        go(1);
        go(1, click_on(g.w, kind_id::play_button));
        if (quiet) sphere().can_attack = 1 << 20;
        go(50);
    }
};

// An event as the test expects it: its type and what it carries.
struct expected {
    type what;
    run_end how = run_end::hit;
    int phase = 0;
    bool attack = false;
    double record = 0;
};

void expect_events(const std::vector<run_event>& seen, const std::vector<expected>& want) {
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].what, want[i].what);
        if (i) {
            EXPECT_GE(seen[i].step, seen[i - 1].step);
        }
        switch (want[i].what) {
        case type::run_ended:
            EXPECT_EQ(seen[i].how, want[i].how);
            break;
        case type::phase_rose:
            EXPECT_EQ(seen[i].phase, want[i].phase);
            break;
        case type::attack_started:
            EXPECT_FALSE(seen[i].attack.empty());
            break;
        case type::record_beaten:
            EXPECT_EQ(seen[i].record, want[i].record);
            break;
        case type::run_started:
            break;
        }
    }
}

TEST_F(run_events, a_run_tells_its_start_its_record_its_phase_and_its_hit_in_order) {
    store(hiscore_key, 2);
    g.w.start();
    start(true);
    go(80);  // past 2 seconds: the record of 2 is beaten at 3
    go(150); // past 4 seconds: the phase rises to 2
    sphere().can_attack = 1;
    go(1); // the director starts an attack
    sphere().can_attack = 1 << 20;
    hazard_on_marker(g.w);
    go(1);
    expect_events(seen, {{type::run_started},
                         {type::record_beaten, run_end::hit, 0, false, 2},
                         {type::phase_rose, run_end::hit, 2},
                         {type::attack_started, run_end::hit, 0, true},
                         {type::run_ended, run_end::hit}});
    // On from the start click to the hit, and off on the title around it.
    EXPECT_FALSE(on.front());
    EXPECT_TRUE(on[1]);
    EXPECT_TRUE(on[on.size() - 2]);
    EXPECT_FALSE(on.back());
    EXPECT_FALSE(g.w.run().on());
}

TEST_F(run_events, a_run_left_by_r_or_backspace_ends_so_and_keys_on_the_title_end_nothing) {
    g.w.start();
    go(1, game::holding({key::r})); // on the title: a restart, no run to end
    start(true);
    go(1, game::holding({key::r}));
    EXPECT_FALSE(g.w.run().on());
    start(true);
    go(1, game::holding({key::backspace}));
    expect_events(seen, {{type::run_started},
                         {type::run_ended, run_end::restart},
                         {type::run_started},
                         {type::run_ended, run_end::quit}});
    EXPECT_FALSE(g.w.run().on());
}

TEST_F(run_events, a_copy_of_the_world_knows_the_run_is_on) {
    g.w.start();
    start(true);
    ASSERT_TRUE(g.w.run().on());
    testing::memory_storage storage;
    fixed_seed seeds{1};
    world copy(services{g.sound, storage, seeds}, nullptr, g.w);
    EXPECT_TRUE(copy.run().on());
    hazard_on_marker(copy);
    copy.step({});
    EXPECT_TRUE(copy.run().ended_by(run_end::hit));
    EXPECT_TRUE(g.w.run().on()) << "the world itself runs on";
}

} // namespace
} // namespace gyre
