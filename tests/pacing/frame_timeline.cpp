/*
 * Plays a frame loop against a made-up nanosecond clock: each pass asks the pacer when to start
 * and how many steps to run, adds the work, any stall and the display's wait to the time, and
 * tells the pacer before and after the present.
 */
#include "pacing/frame_timeline.h"
#include <cmath>
#include <random>

namespace gyre::testing {

std::vector<frame_record> run_frames(const display_model& d, double seconds) {
    frame_pacer pacer(d.fps_cap, d.reported_hz);
    std::int64_t t = 1'000'000'000; // the monotonic clock does not start at zero
    return run_frames(pacer, d, seconds, t);
}

// The running total is a copy, so a caller carrying on from an earlier run passes the last
// record's total back in.
std::vector<frame_record> run_frames(frame_pacer& pacer, const display_model& d, double seconds,
                                     std::int64_t& t, std::uint64_t total) {
    // The same jitter every run: the engine's raw output is the same with every library.
    std::mt19937 rng(1234);
    // Draws even when ms is 0, so switching one noise off leaves the later draws unchanged. With
    // ms 0.5, a draw of 500 gives 250,000 ns.
    const auto up_to = [&rng](double ms) {
        return static_cast<std::int64_t>(ms * 1e6 * (rng() % 1001) / 1000.0);
    };
    const std::int64_t begin = t;
    const auto end = begin + static_cast<std::int64_t>(seconds * 1e9);
    const auto stall_at = begin + static_cast<std::int64_t>(d.stall_at_s * 1e9);
    // A negative stall time counts as a stall already spent, so none happens.
    bool stalled = d.stall_at_s < 0;
    std::vector<frame_record> frames;
    while (t < end) {
        frame_record f;
        // The max keeps the clock from running backwards when the pacer's start time has already
        // passed.
        t = std::max(t, pacer.start_at(t));
        f.start = t;
        const frame_plan plan = pacer.begin_frame(t);
        f.steps = plan.steps;
        f.fraction = plan.fraction;
        f.stalled = plan.stalled;
        total += static_cast<std::uint64_t>(plan.steps);
        f.total = total;
        t += static_cast<std::int64_t>(d.work_ms * 1e6) + up_to(d.work_noise_ms);
        if (!stalled && t >= stall_at) {
            t += static_cast<std::int64_t>(d.stall_ms * 1e6);
            stalled = true;
        }
        pacer.presenting(t);
        t += static_cast<std::int64_t>(d.present_work_ms * 1e6);
        if (d.hz > 0) {
            // The first refresh at or after the present, then the wake-up's own lateness.
            const double period = 1e9 / d.hz;
            // Refreshes fall on multiples of the period from clock zero, not from the run's begin:
            // at 60 Hz, 1.002 s is 60.12 periods, so the present returns at the 61st, about
            // 1.01667 s.
            const double refresh = std::ceil(static_cast<double>(t) / period) * period;
            t = static_cast<std::int64_t>(refresh) + up_to(d.jitter_ms);
        } else {
            // Moves time on even for a frame with no work, so the loop still reaches its end.
            t += 50'000;
        }
        f.presented = t;
        pacer.presented(t);
        frames.push_back(f);
    }
    return frames;
}

} // namespace gyre::testing
