// The live bed's lock to the steps, with the game loop and the sound card simulated: steps on
// a display's clock, buffers on the card's, drifting, stalling, bursting and pausing.
#include "sound/bed_follower.h"
#include "test_sound_analysis.h"
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace gyre {
namespace {

using namespace sound_test;

// The music of step s in a run's second phase, on a bar grid starting at step 1.
music_frame frame_of(std::uint64_t s) {
    music_frame f;
    f.step = s;
    f.section = music_section::phase_2;
    f.step_in_bar = static_cast<int>((s - 1) % bar_steps);
    f.bar = static_cast<int>((s - 1) / bar_steps % phrase_bars);
    return f;
}

// What the card played, buffer by buffer, and how far the bed trailed the newest step.
struct playback {
    std::vector<float> out;
    std::vector<double> lags;          // at the start of every buffer, in steps
    std::vector<double> buffer_starts; // seconds
    std::vector<bool> stalled;
};

// A run of `seconds`: steps come at `step_hz` unless `steps_at` says otherwise (a function of
// the time giving how many steps the game has run by then), buffers of `buffer` samples at
// `device_rate`.
struct loop_sim {
    double step_hz = 60.0;
    int device_rate = synth_sample_rate;
    std::size_t buffer = 1024;
    std::function<std::uint64_t(double)> steps_at;
    std::function<void(bed_follower&, double)> at_buffer; // pauses, resumes

    playback run(const music_bed& bed, double seconds) const {
        bed_follower f(bed, device_rate);
        playback p;
        std::uint64_t pushed = 0;
        std::vector<float> block(buffer);
        const auto steps_by = [&](double t) {
            return steps_at ? steps_at(t) : static_cast<std::uint64_t>(t * step_hz) + 1;
        };
        for (double t = 0; t < seconds; t += static_cast<double>(buffer) / device_rate) {
            // Every step the game ran since the last buffer, handed over as the loop does.
            for (const auto due = steps_by(t); pushed < due;) f.push(frame_of(++pushed));
            if (at_buffer) at_buffer(f, t);
            p.lags.push_back(f.lag() / static_cast<double>(step_frames));
            p.buffer_starts.push_back(t);
            p.stalled.push_back(f.stalled());
            f.render(block.data(), block.size());
            p.out.insert(p.out.end(), block.begin(), block.end());
        }
        return p;
    }
};

// Whether, from `from_s` on, the bed kept within `most_steps` of the newest step at every
// buffer and never stalled; the first buffer that did not, if any, is named.
testing::AssertionResult locked_from(const playback& p, double from_s, double most_steps) {
    for (std::size_t b = 0; b < p.lags.size(); ++b) {
        if (p.buffer_starts[b] < from_s) continue;
        if (std::abs(p.lags[b]) >= most_steps || p.stalled[b])
            return testing::AssertionFailure()
                   << "at " << p.buffer_starts[b] << " s the bed trailed by " << p.lags[b]
                   << " steps" << (p.stalled[b] ? ", stalled" : "");
    }
    return testing::AssertionSuccess();
}

class follower : public testing::Test {
  protected:
    static void SetUpTestSuite() { bed_ = synthesise_bed(); }
    static void TearDownTestSuite() { bed_ = {}; }
    // The largest jump from sample to sample of the bed played straight: the signal's own.
    static double own_jump() {
        bed_player p(bed_);
        p.set_section(music_section::phase_2);
        double most = 0;
        float last = 0;
        for (std::size_t i = 0; i < bed_loop_frames; ++i) {
            const float v = p.tick();
            if (i > 0) most = std::max(most, static_cast<double>(std::abs(v - last)));
            last = v;
        }
        return most;
    }
    static double largest_jump(const std::vector<float>& x) {
        double most = 0;
        for (std::size_t i = 1; i < x.size(); ++i)
            most = std::max(most, static_cast<double>(std::abs(x[i] - x[i - 1])));
        return most;
    }
    static inline music_bed bed_;
};

struct drift_case {
    const char* what;
    double step_hz;
    int device_rate;
    std::size_t buffer;
};

TEST_F(follower, stays_within_a_step_of_the_steps_on_any_clock) {
    const drift_case cases[] = {
        {"steps and card agree", 60.0, 44100, 1024},
        {"a display a little slow", 59.94, 44100, 1024},
        {"a display a little fast", 60.06, 44100, 1024},
        {"a card at 48 kHz", 60.0, 48000, 1024},
        {"small buffers", 60.0, 44100, 256},
        {"large buffers", 59.94, 48000, 2048},
    };
    const double own = own_jump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loop_sim sim;
        sim.step_hz = c.step_hz;
        sim.device_rate = c.device_rate;
        sim.buffer = c.buffer;
        const auto p = sim.run(bed_, 40.0);
        EXPECT_TRUE(locked_from(p, 1.0, 1.5));
        // Locked by speed, not by jumps: the bed plays as smoothly as it does straight.
        EXPECT_LE(largest_jump(p.out), 1.05 * own);
    }
}

TEST_F(follower, a_slow_display_handing_over_steps_in_fives_neither_stalls_nor_jumps) {
    loop_sim sim;
    // Twelve frames a second, each running the five steps its time holds.
    sim.steps_at = [](double t) { return static_cast<std::uint64_t>(t * 12.0) * 5 + 1; };
    const auto p = sim.run(bed_, 20.0);
    EXPECT_TRUE(locked_from(p, 2.0, 5.5));
    EXPECT_LE(largest_jump(p.out), 1.05 * own_jump());
}

TEST_F(follower, stops_when_the_steps_stop_and_comes_back_in_where_they_are) {
    loop_sim sim;
    // The game hangs from 5 s to 6.5 s (a window dragged, a debugger), then steps on from
    // where it stopped.
    sim.steps_at = [](double t) {
        const double stepped = t < 5.0 ? t : t < 6.5 ? 5.0 : t - 1.5;
        return static_cast<std::uint64_t>(stepped * 60.0) + 1;
    };
    const auto p = sim.run(bed_, 10.0);
    const auto at = [&](double t) { return static_cast<std::size_t>(t * synth_sample_rate); };
    // Silent within a few steps of the last one, and silent until the steps come again.
    EXPECT_GT(peak_of(std::span<const float>(p.out).subspan(at(4.5), at(0.5))), 0.05);
    EXPECT_EQ(peak_of(std::span<const float>(p.out).subspan(at(5.1), at(1.35))), 0.0f);
    EXPECT_GT(peak_of(std::span<const float>(p.out).subspan(at(6.6), at(0.3))), 0.05);
    // It fades out and in: no click on the way.
    EXPECT_LE(largest_jump(p.out), 1.05 * own_jump());
    EXPECT_TRUE(locked_from(p, 6.6, 1.5));
}

struct hitch_case {
    const char* what;
    double at_s, hitch_s; // the game stops stepping for hitch_s, then runs the missed steps
    int ahead;            // steps the game then runs beyond the clock (a catch-up gone long)
};

TEST_F(follower, a_burst_of_steps_after_a_hitch_is_caught_up_at_once) {
    const hitch_case cases[] = {
        {"a short hitch", 5.0, 0.03, 0},
        {"a hitch long enough to stall the bed", 5.0, 0.08, 0},
        {"a burst of five steps at once", 5.0, 0.0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loop_sim sim;
        sim.steps_at = [c](double t) {
            const bool held = t >= c.at_s && t < c.at_s + c.hitch_s;
            const double stepped = held ? c.at_s : t;
            return static_cast<std::uint64_t>(stepped * 60.0) + 1 + (t >= c.at_s ? c.ahead : 0);
        };
        const auto p = sim.run(bed_, 8.0);
        EXPECT_TRUE(locked_from(p, c.at_s + c.hitch_s + 0.05, 1.5));
        EXPECT_LE(largest_jump(p.out), 1.05 * own_jump());
    }
}

TEST_F(follower, a_pause_holds_the_bed_and_the_next_step_lets_it_go_on) {
    loop_sim sim;
    // Paused from 3 s to 4 s: the game does not step meanwhile.
    sim.steps_at = [](double t) {
        const double stepped = t < 3.0 ? t : t < 4.0 ? 3.0 : t - 1.0;
        return static_cast<std::uint64_t>(stepped * 60.0) + 1;
    };
    std::optional<bool> paused;
    sim.at_buffer = [&](bed_follower& f, double t) {
        const bool now = t >= 3.0 && t < 4.0;
        if (paused != now) f.pause(now);
        paused = now;
    };
    const auto p = sim.run(bed_, 6.0);
    const auto at = [&](double t) { return static_cast<std::size_t>(t * synth_sample_rate); };
    // Out within the 10 ms fade after the buffer the pause came in.
    EXPECT_EQ(peak_of(std::span<const float>(p.out).subspan(at(3.06), at(0.9))), 0.0f);
    EXPECT_GT(peak_of(std::span<const float>(p.out).subspan(at(4.1), at(0.5))), 0.05);
    EXPECT_LE(largest_jump(p.out), 1.05 * own_jump());
}

TEST_F(follower, nothing_plays_before_the_first_step) {
    bed_follower f(bed_, synth_sample_rate);
    std::vector<float> block(4096, 1.0f);
    f.render(block.data(), block.size());
    EXPECT_EQ(peak_of(block), 0.0f);
    EXPECT_TRUE(f.stalled());
}

} // namespace
} // namespace gyre
