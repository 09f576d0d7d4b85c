// A demo run on its own: its click, its autopilot, and its end.
#include "director/launch_field.h"
#include "playfield/camera.h"
#include "session/demo.h"
#include "support/clicks.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

demo_start start_with(std::uint64_t seed) {
    demo_start s;
    s.launch = launch_field_builder();
    s.seed = seed;
    return s;
}

bool running(const demo_run& d) {
    // A run is on while timer0 is zero or more; a world without a camera counts as not running.
    const camera* cam = d.game().first<camera>();
    return cam && cam->timer0 >= 0;
}

TEST(demo_run, clicks_its_own_play_button_and_lasts_under_the_autopilot) {
    for (std::uint64_t seed : {1u, 12u, 4242u}) {
        SCOPED_TRACE(seed);
        demo_run d(start_with(seed));
        d.step();
        EXPECT_FALSE(running(d)) << "the button is only held in the first step";
        d.step();
        EXPECT_TRUE(running(d)) << "and let go over the play button in the second";
        EXPECT_EQ(d.run_started(), 2u);
        // The record to beat is a fixed one of the demo's own.
        EXPECT_EQ(d.game().first<camera>()->record.best, demo_record);
        for (int i = 0; i < 900; ++i) d.step();
        EXPECT_TRUE(running(d)) << "the autopilot steers it through fifteen seconds";
        EXPECT_FALSE(d.over());
    }
}

TEST(demo_run, ends_a_second_after_a_hit) {
    demo_run d(start_with(5));
    // Past the play button's fade, when a contact ends the run.
    for (int i = 0; i < 60; ++i) d.step();
    // Without a run under way, the loss of it below would prove nothing.
    ASSERT_TRUE(running(d));
    testing::hazard_on_marker(d.game());
    d.step();
    ASSERT_FALSE(running(d)) << "the hit ended its run";
    // Read after the step with the contact, so the wait is counted from the step that ended the
    // run.
    const std::uint64_t hit = d.game().step_number();
    while (!d.over()) {
        d.step();
        // Also bounds the loop if over() never comes; the check after it catches an end that comes
        // too early.
        ASSERT_LE(d.game().step_number(), hit + demo_steps_after_hit);
    }
    EXPECT_EQ(d.game().step_number(), hit + demo_steps_after_hit);
}

TEST(demo_run, that_cannot_start_its_run_gives_up) {
    demo_start s = start_with(5);
    // A field without a play button: nothing to click.
    s.launch = [](world& w) {
        // The usual field is built first, as there is no button to remove before that.
        launch_field_builder()(w);
        w.remove_all(kind_id::play_button);
    };
    demo_run d(s);
    int steps = 0;
    // The limit of 100 only keeps a demo that never gives up from looping forever; the expected
    // count must lie below it.
    while (!d.over() && steps < 100) {
        d.step();
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(demo_start_steps));
}

} // namespace
} // namespace gyre
