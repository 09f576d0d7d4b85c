// The frame cap: out of the way of a display that paces the frames, and the pace itself
// where the presents return at once.
#include "pacing/frame_timeline.h"
#include <gtest/gtest.h>
#include <string>

namespace gyre::testing {
namespace {

struct loop_case {
    std::string name;
    display_model display;
    frame_cap::pacing paced_by;
    double frames_a_second;
};

void PrintTo(const loop_case& c, std::ostream* out) {
    *out << c.name;
}

display_model on(double hz, double work_ms = 2, double reported_hz = 0) {
    display_model d;
    d.hz = hz;
    d.work_ms = work_ms;
    d.reported_hz = reported_hz;
    return d;
}

display_model capped_at(std::optional<double> fps, display_model d) {
    d.fps_cap = fps;
    return d;
}

class frame_rates : public ::testing::TestWithParam<loop_case> {};

TEST_P(frame_rates, come_from_the_display_or_the_cap) {
    const loop_case& c = GetParam();
    frame_pacer pacer(c.display.fps_cap, c.display.reported_hz);
    std::int64_t t = 1'000'000'000;
    run_frames(pacer, c.display, 2, t); // long enough to tell who paces the frames
    EXPECT_EQ(pacer.cap().state(), c.paced_by);
    const auto frames = run_frames(pacer, c.display, 20, t);
    const double seconds = static_cast<double>(frames.back().start - frames.front().start) / 1e9;
    const double rate = static_cast<double>(frames.size() - 1) / seconds;
    EXPECT_NEAR(rate, c.frames_a_second, c.frames_a_second * 0.01);
}

using p = frame_cap::pacing;

INSTANTIATE_TEST_SUITE_P(
    pacing, frame_rates,
    ::testing::Values(
        // A display that is waited for paces the frames, whatever the system says of it.
        loop_case{"waited_for_60", on(60), p::display, 60},
        loop_case{"waited_for_144_reported_as_0", on(144), p::display, 144},
        loop_case{"waited_for_165_reported_as_60", on(165, 2, 60), p::display, 165},
        // Frames that take two refreshes are still the display's rhythm.
        loop_case{"waited_for_60_frames_of_20ms", on(60, 20), p::display, 30},
        // Presents that return at once wait for the refresh the system reports, else 60.
        loop_case{"at_once", on(0, 0.7), p::capped, 60},
        loop_case{"at_once_reported_144", on(0, 0.7, 144), p::capped, 144},
        loop_case{"at_once_heavy_frames", on(0, 9), p::capped, 60},
        // Frames slower than any cap are not slowed further.
        loop_case{"at_once_frames_of_25ms", on(0, 25), p::capped, 1000.0 / 25.05},
        // The player's own cap, and none at all.
        loop_case{"cap_30_on_a_60_display", capped_at(30, on(60)), p::capped, 30},
        loop_case{"cap_100_at_once", capped_at(100, on(0, 0.7)), p::capped, 100},
        loop_case{"no_cap_at_once", capped_at(0, on(0, 0.7)), p::free, 1000.0 / 0.75}),
    [](const ::testing::TestParamInfo<loop_case>& i) { return i.param.name; });

TEST(frame_cap, noisy_frames_that_nothing_waits_for_are_capped) {
    // Frames whose own work varies by a few milliseconds: the probes still stand out.
    display_model d = on(0, 4);
    d.work_noise_ms = 3;
    frame_pacer pacer;
    std::int64_t t = 1'000'000'000;
    run_frames(pacer, d, 2, t);
    EXPECT_EQ(pacer.cap().state(), frame_cap::pacing::capped);
}

TEST(frame_cap, a_display_that_is_waited_for_is_not_capped_under_load) {
    // A busy machine: the frames' own work comes and goes by several milliseconds, the
    // presents wake late, and now and then the loop stalls for longer than a refresh.
    struct loaded {
        const char* name;
        double hz, work_ms, noise_ms, jitter_ms;
        int settle_looks; // looks at the start the answer may take to come right
    };
    const loaded cases[] = {
        {"60_hz", 60, 3, 8, 2, 0},
        {"120_hz", 120, 2, 5, 1.5, 0},
        {"144_hz", 144, 2, 4, 1.5, 0},
        {"165_hz", 165, 1.5, 4, 1, 0},
        // Frames that miss every other refresh at random: a first answer of capping is
        // told wrong by the presents and tried again.
        {"144_hz_heavier", 144, 3, 7, 2, 12},
        // Frames that always take two refreshes: a probe late by one refresh still lands on
        // the display's grid.
        {"144_hz_two_refreshes", 144, 8, 4, 1.5, 0},
        {"120_hz_two_refreshes", 120, 9, 5, 2, 0},
    };
    for (const loaded& c : cases) {
        SCOPED_TRACE(c.name);
        display_model d = on(c.hz, c.work_ms);
        d.work_noise_ms = c.noise_ms;
        d.jitter_ms = c.jitter_ms;
        frame_pacer pacer;
        std::int64_t t = 1'000'000'000;
        int capped = 0;
        for (int look = 0; look < 120; ++look) {
            // A stall of 30 ms every three seconds.
            d.stall_at_s = look % 12 == 0 ? 0.1 : -1;
            d.stall_ms = 30;
            run_frames(pacer, d, 0.25, t);
            if (look >= c.settle_looks)
                capped += pacer.cap().state() == frame_cap::pacing::capped ? 1 : 0;
        }
        EXPECT_EQ(capped, 0) << "looks a quarter of a second apart over 30 seconds";
    }
}

TEST(frame_cap, a_moment_of_presents_that_do_not_wait_leaves_the_display_pacing) {
    // The presents return at once for just long enough to be tried again, then wait again:
    // one round that says otherwise is not believed, so the frames are never capped.
    frame_pacer pacer;
    std::int64_t t = 1'000'000'000;
    run_frames(pacer, on(144), 2, t);
    ASSERT_EQ(pacer.cap().state(), frame_cap::pacing::display);
    const display_model at_once = on(0, 0.7);
    while (pacer.cap().state() != frame_cap::pacing::trying) run_frames(pacer, at_once, 0.001, t);
    run_frames(pacer, at_once, 0.03, t); // a whole round of probes
    ASSERT_EQ(pacer.cap().state(), frame_cap::pacing::trying);
    for (int look = 0; look < 20; ++look) {
        run_frames(pacer, on(144), 0.05, t);
        EXPECT_NE(pacer.cap().state(), frame_cap::pacing::capped) << "look " << look;
    }
    EXPECT_EQ(pacer.cap().state(), frame_cap::pacing::display);
}

TEST(frame_cap, another_display_is_tried_anew) {
    // The window moves from a display that is waited for to one that is not (or the system
    // stops waiting): the cap comes in, at the new display's reported refresh.
    frame_pacer pacer;
    std::int64_t t = 1'000'000'000;
    run_frames(pacer, on(144), 2, t);
    ASSERT_EQ(pacer.cap().state(), frame_cap::pacing::display);
    pacer.display_changed(75);
    const auto frames = run_frames(pacer, on(0, 0.7), 10, t);
    EXPECT_EQ(pacer.cap().state(), frame_cap::pacing::capped);
    EXPECT_DOUBLE_EQ(pacer.cap().cap_hz(), 75);
}

double rate_of(const std::vector<frame_record>& frames) {
    const double seconds = static_cast<double>(frames.back().start - frames.front().start) / 1e9;
    return static_cast<double>(frames.size() - 1) / seconds;
}

TEST(frame_cap, an_answer_the_presents_contradict_is_tried_again) {
    struct change {
        const char* name;
        display_model before, after;
        frame_cap::pacing first, then;
        double frames_a_second;
    };
    display_model raster_in_present = on(0, 1);
    raster_in_present.present_work_ms = 6; // long presents that wait for nothing
    const change changes[] = {
        // The system starts waiting for the display: the cap gets out of its way.
        {"starts_waiting", on(0, 0.7), on(62.5), p::capped, p::display, 62.5},
        // It stops waiting: the frames would spin, and are capped.
        {"stops_waiting", on(75), on(0, 0.7, 75), p::display, p::capped, 75},
        // Presents that take long doing their own work are not mistaken for waiting.
        {"long_presents", raster_in_present, raster_in_present, p::capped, p::capped, 60},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        frame_pacer pacer(std::nullopt, c.after.reported_hz);
        std::int64_t t = 1'000'000'000;
        run_frames(pacer, c.before, 5, t);
        EXPECT_EQ(pacer.cap().state(), c.first);
        run_frames(pacer, c.after, 20, t);
        EXPECT_EQ(pacer.cap().state(), c.then);
        EXPECT_NEAR(rate_of(run_frames(pacer, c.after, 10, t)), c.frames_a_second,
                    c.frames_a_second * 0.01);
    }
}

TEST(frame_cap, a_late_frame_keeps_the_schedule_and_a_stall_starts_a_new_one) {
    frame_cap cap(50.0); // 20 ms a frame
    const std::int64_t ms = 1'000'000;
    EXPECT_EQ(cap.start_at(0), 0);
    EXPECT_EQ(cap.start_at(5 * ms), 20 * ms);
    // 3 ms late: the frame starts at once, and the next is still due on the old schedule.
    EXPECT_EQ(cap.start_at(43 * ms), 43 * ms);
    EXPECT_EQ(cap.start_at(50 * ms), 60 * ms);
    // A stall of far more than a frame: no burst of frames to catch up.
    EXPECT_EQ(cap.start_at(300 * ms), 300 * ms);
    EXPECT_EQ(cap.start_at(301 * ms), 320 * ms);
}

} // namespace
} // namespace gyre::testing
