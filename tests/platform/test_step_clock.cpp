// The pacing of steps against frames, on displays of every common refresh rate.
#include "platform/step_clock.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace gyre {
namespace {

constexpr double ticks_per_second = 1e9; // a nanosecond counter
constexpr double steps_per_second = 60;

std::uint64_t ticks(double seconds) {
    return static_cast<std::uint64_t>(std::llround(seconds * ticks_per_second));
}

// Runs frames that start at the given times (seconds after the clock started) and says how
// many steps each ran.
std::vector<int> steps_of_frames(const std::vector<double>& frame_starts) {
    step_clock clock(steps_per_second, ticks_per_second, ticks(0));
    std::vector<int> steps;
    for (double t : frame_starts) {
        clock.begin_frame(ticks(t));
        int n = 0;
        while (clock.next_step()) ++n;
        steps.push_back(n);
    }
    return steps;
}

// Frames of a display at `hz`, each late or early by up to `jitter` seconds.
std::vector<double> display_frames(double hz, int count, double jitter) {
    std::vector<double> starts;
    for (int i = 0; i < count; ++i) starts.push_back(i / hz + jitter * std::sin(i * 1.7));
    return starts;
}

int total(const std::vector<int>& steps, std::size_t from = 0) {
    int sum = 0;
    for (std::size_t i = from; i < steps.size(); ++i) sum += steps[i];
    return sum;
}

TEST(step_clock, the_first_frame_runs_the_first_step_at_once) {
    EXPECT_EQ(steps_of_frames({0.0}), std::vector<int>{1});
}

TEST(step_clock, a_steady_display_runs_its_share_of_steps_every_frame) {
    struct display {
        double hz;
        int steps_each_frame;
    };
    // Refreshes that land within a fraction of a millisecond of whole steps snap onto them,
    // so the clock's drift never makes a frame show two steps or none.
    for (const display d : {display{60, 1}, display{30, 2}, display{20, 3}, display{15, 4}}) {
        SCOPED_TRACE(d.hz);
        const auto steps = steps_of_frames(display_frames(d.hz, 600, 0.0004));
        for (std::size_t i = 1; i < steps.size(); ++i)
            ASSERT_EQ(steps[i], d.steps_each_frame) << "frame " << i;
    }
}

TEST(step_clock, a_faster_display_runs_sixty_steps_a_second_spread_over_its_frames) {
    for (const double hz : {75.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hz);
        const int frames = static_cast<int>(hz) * 10;
        const auto steps = steps_of_frames(display_frames(hz, frames + 1, 0));
        EXPECT_NEAR(total(steps, 1), 600, 1);
        for (std::size_t i = 1; i < steps.size(); ++i) ASSERT_LE(steps[i], 1) << "frame " << i;
    }
}

TEST(step_clock, between_steps_tells_how_far_a_frame_stands_towards_the_next_step) {
    // At 120 Hz every other frame runs no step and stands halfway to the next.
    step_clock clock(steps_per_second, ticks_per_second, ticks(0));
    clock.begin_frame(ticks(0));
    while (clock.next_step()) {
    }
    for (int i = 1; i <= 8; ++i) {
        clock.begin_frame(ticks(i / 120.0));
        int n = 0;
        while (clock.next_step()) ++n;
        const double expected = (i % 2 == 1) ? 0.5 : 0.0;
        EXPECT_NEAR(clock.between_steps(), expected, 1e-6) << "frame " << i;
        EXPECT_EQ(n, i % 2 == 0 ? 1 : 0) << "frame " << i;
    }
}

TEST(step_clock, a_stall_catches_up_five_steps_at_most_and_drops_the_rest) {
    struct stall {
        double seconds;
        int steps_after, steps_in_the_next_frame;
    };
    // What a stall leaves beyond five steps shrinks to one step still due, which the next
    // frame runs on top of its own.
    for (const stall s :
         {stall{0.05, 3, 1}, stall{5.0 / 60, 5, 1}, stall{0.5, 5, 2}, stall{30.0, 5, 2}}) {
        SCOPED_TRACE(s.seconds);
        const double resume = 2.0 / 60 + s.seconds;
        const auto steps = steps_of_frames(
            {0.0, 1.0 / 60, 2.0 / 60, resume, resume + 1.0 / 60, resume + 2.0 / 60});
        EXPECT_EQ(steps[3], s.steps_after);
        EXPECT_EQ(steps[4], s.steps_in_the_next_frame);
        // Back at a steady pace, one step a frame.
        EXPECT_EQ(steps[5], 1);
    }
}

} // namespace
} // namespace gyre
