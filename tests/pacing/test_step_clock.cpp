// The step clock over five simulated minutes of the displays players have.
#include "pacing/frame_timeline.h"
#include <gtest/gtest.h>
#include <string>

namespace gyre::testing {
namespace {

constexpr double step_ns = 1e9 / 60;
constexpr double five_minutes = 300;

struct timeline {
    std::string name;
    display_model display;
    bool steady; // a steady display of 60 Hz or faster: never two steps in a frame
};

void PrintTo(const timeline& t, std::ostream* out) {
    *out << t.name;
}

// Where between two steps' pictures a frame stands, counted in steps from the first.
double shown_at(const frame_record& f) {
    return static_cast<double>(f.total) - 1 + f.fraction;
}

class every_display : public ::testing::TestWithParam<timeline> {};

TEST_P(every_display, keeps_to_the_wall_and_shows_a_new_picture_every_frame) {
    const timeline& tl = GetParam();
    const auto frames = run_frames(tl.display, five_minutes);
    ASSERT_GT(frames.size(), 1000u);
    EXPECT_EQ(frames.front().steps, 1) << "the first frame runs exactly one step";

    // Sixty steps a second of wall time, to a thousandth, and the first step on top.
    const double seconds = static_cast<double>(frames.back().start - frames.front().start) / 1e9;
    const double want = 1 + 60 * seconds;
    EXPECT_NEAR(static_cast<double>(frames.back().total), want, 0.001 * 60 * seconds + 1);

    int doubles = 0;
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const frame_record& was = frames[k - 1];
        const frame_record& f = frames[k];
        const auto took = static_cast<double>(f.start - was.start);
        if (f.steps >= 2) {
            ++doubles;
            ASSERT_GT(took, step_ns) << "frame " << k << " ran " << f.steps
                                     << " steps after a frame shorter than a step";
        }
        if (f.steps == 0) {
            ASSERT_GT(f.fraction, was.fraction)
                << "frame " << k << ": the in-between falls within a step";
        }
        ASSERT_GT(shown_at(f), shown_at(was)) << "frame " << k << " repeats the picture";
    }
    if (tl.steady) {
        EXPECT_EQ(doubles, 0);
    }
}

class every_unstalled_display : public ::testing::TestWithParam<timeline> {};

TEST_P(every_unstalled_display, shows_the_walls_moment_within_a_step) {
    const auto frames = run_frames(GetParam().display, 60);
    // Whatever the display, the picture a frame shows is of the moment it starts, within a
    // step: a glide that lags or leads further would be motion out of time. The game's time
    // begins when the first picture is up, and that picture stands for one step.
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const double wall =
            1 + static_cast<double>(frames[k].start - frames.front().presented) / step_ns;
        ASSERT_NEAR(shown_at(frames[k]), wall, 1) << "frame " << k << " at " << wall << " steps";
    }
}

display_model vsync(double hz, double jitter_ms = 0) {
    display_model d;
    d.hz = hz;
    d.jitter_ms = jitter_ms;
    return d;
}

// A display the system reports at another rate than its presents keep.
display_model misreported(double hz, double reported_hz) {
    display_model d = vsync(hz);
    d.reported_hz = reported_hz;
    return d;
}

display_model stalled(double hz, double stall_ms) {
    display_model d = vsync(hz);
    d.stall_at_s = 100;
    d.stall_ms = stall_ms;
    return d;
}

display_model at_once(double reported_hz) {
    display_model d;
    d.hz = 0;
    d.work_ms = 0.7;
    d.reported_hz = reported_hz;
    return d;
}

const timeline unstalled[] = {
    {"hz60", vsync(60), true},
    {"hz59_94", vsync(60000.0 / 1001), false},
    {"hz59_75", vsync(59.75), false},
    {"hz60_25", vsync(60.25), true},
    {"hz62_5", vsync(62.5), true},
    {"hz75", vsync(75), true},
    {"hz120", vsync(120), true},
    {"hz144", vsync(144), true},
    {"hz165", vsync(165), true},
    {"hz60_jitter_1ms", vsync(60, 1), true},
    {"hz144_jitter_1ms", vsync(144, 1), true},
    {"hz62_5_reported_60", misreported(62.5, 60), true},
    {"hz144_reported_60", misreported(144, 60), true},
    {"hz60_reported_75", misreported(60, 75), true},
    {"presents_at_once", at_once(0), true},
    {"presents_at_once_reported_75", at_once(75), true},
};
const timeline stalls[] = {
    {"hz60_stall_200ms", stalled(60, 200), false},
    {"hz144_stall_200ms", stalled(144, 200), false},
};

std::string name_of(const ::testing::TestParamInfo<timeline>& i) {
    return i.param.name;
}

INSTANTIATE_TEST_SUITE_P(pacing, every_display, ::testing::ValuesIn(unstalled), name_of);
INSTANTIATE_TEST_SUITE_P(stalled, every_display, ::testing::ValuesIn(stalls), name_of);
INSTANTIATE_TEST_SUITE_P(pacing, every_unstalled_display, ::testing::ValuesIn(unstalled), name_of);

TEST(step_clock, a_display_of_a_whole_fraction_of_60_hz_runs_its_share_of_steps_every_frame) {
    struct display {
        double hz;
        int steps_each_frame;
    };
    for (const display d : {display{30, 2}, display{20, 3}, display{15, 4}}) {
        SCOPED_TRACE(d.hz);
        const auto frames = run_frames(vsync(d.hz, 0.4), 60);
        // After the first, whose picture stands for one step, and the next, which runs what
        // is due since.
        for (std::size_t k = 2; k < frames.size(); ++k)
            ASSERT_EQ(frames[k].steps, d.steps_each_frame) << "frame " << k;
    }
}

TEST(step_clock, a_stall_catches_up_five_steps_and_drops_the_rest) {
    const auto frames = run_frames(stalled(60, 200), 110);
    std::size_t after = 0;
    while (frames[after].start - frames.front().start < 100'000'000'000LL) ++after;
    // The frame that starts after the stall catches up five steps; the next ones are back
    // to one a frame, with no burst of the time dropped.
    std::size_t k = after;
    while (frames[k].steps <= 1) ++k;
    EXPECT_EQ(frames[k].steps, step_clock::most_steps_a_frame);
    for (std::size_t j = k + 1; j < k + 120; ++j) EXPECT_EQ(frames[j].steps, 1) << j - k;
}

TEST(step_clock, a_stall_past_a_quarter_second_is_a_pause_and_a_shorter_one_catches_up) {
    struct stall {
        double hz;
        double ms;
        bool pause;
    };
    const stall cases[] = {
        {60, 83, false}, {60, 200, false}, {144, 240, false},
        {60, 300, true}, {144, 300, true}, {60, 5000, true},
    };
    for (const stall c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.ms) + " ms");
        const auto frames = run_frames(stalled(c.hz, c.ms), 110);
        std::size_t k = 0;
        while (frames[k].start - frames[k > 0 ? k - 1 : 0].start < 80'000'000) ++k;
        // Only the frame after the stall tells of it.
        int stalls = 0;
        for (const frame_record& f : frames) stalls += f.stalled ? 1 : 0;
        EXPECT_EQ(stalls, c.pause ? 1 : 0);
        EXPECT_EQ(frames[k].stalled, c.pause);
        if (c.pause) {
            // One step, as the first frame runs, and none of the stall's time caught up:
            // the pictures after it go on from the one shown before.
            EXPECT_EQ(frames[k].steps, 1);
            EXPECT_LE(frames[k].fraction, 1);
        } else {
            EXPECT_GE(frames[k].steps, 2);
        }
        // Whatever the stall, the frames after it are back to the display's rhythm, each
        // showing a new picture within two steps of the last.
        for (std::size_t j = k + 1; j < k + 240; ++j) {
            ASSERT_LE(frames[j].steps, 1) << j - k;
            ASSERT_GT(shown_at(frames[j]), shown_at(frames[j - 1])) << j - k;
            ASSERT_LT(shown_at(frames[j]) - shown_at(frames[j - 1]), 2) << j - k;
        }
        // The world is behind the wall by the stall's time less what was caught up.
        const double wall =
            static_cast<double>(frames.back().start - frames.front().start) / step_ns;
        const double behind = wall + 1 - static_cast<double>(frames.back().total);
        if (c.pause)
            EXPECT_NEAR(behind, c.ms / 1000 * 60, 2);
        else
            EXPECT_LT(behind, std::max(0.0, c.ms / 1000 * 60 - 5) + 2);
    }
}

TEST(step_clock, near_60_hz_a_frame_shows_a_whole_step) {
    // Once the refresh is measured, a 60 Hz display (and a 59.94 Hz one, between its
    // paybacks) shows each step as it is, not a glide between two.
    for (const double hz : {60.0, 60000.0 / 1001}) {
        SCOPED_TRACE(hz);
        const auto frames = run_frames(vsync(hz, 1), 60);
        int whole = 0;
        for (std::size_t k = frames.size() / 2; k < frames.size(); ++k)
            whole += frames[k].fraction == 1 ? 1 : 0;
        EXPECT_GT(whole, static_cast<int>(frames.size() / 2) * 9 / 10);
    }
    // Away from 60 Hz every frame glides.
    const auto frames = run_frames(vsync(62.5), 60);
    int whole = 0;
    for (std::size_t k = frames.size() / 2; k < frames.size(); ++k)
        whole += frames[k].fraction == 1 ? 1 : 0;
    EXPECT_LT(whole, 10);
}

} // namespace
} // namespace gyre::testing
