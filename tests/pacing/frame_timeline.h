#pragma once
// A simulated game loop on a simulated display: frames start when the pacer lets them, do
// their work, and present; the display returns each present on its next refresh, a little
// late by a jitter, or at once when nothing waits for it.
#include "pacing/frame_pacer.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace gyre::testing {

/// The display and the loop's own work.
struct display_model {
    double hz = 60;                ///< refreshes a second; 0: presents return at once
    double jitter_ms = 0;          ///< presents return up to this late after their refresh
    double work_ms = 2;            ///< a frame's own work before its present
    double work_noise_ms = 0;      ///< and up to this much more, frame by frame
    double present_work_ms = 0;    ///< the present's own work, before any wait
    double stall_at_s = -1;        ///< one frame this far into the run stalls...
    double stall_ms = 0;           ///< ...for this long
    double reported_hz = 0;        ///< the refresh the system reports
    std::optional<double> fps_cap; ///< the cap as the player set it
};

/// One simulated frame.
struct frame_record {
    std::int64_t start = 0;     ///< when it started, after any wait
    std::int64_t presented = 0; ///< when its present returned
    int steps = 0;              ///< steps it ran
    double fraction = 1;        ///< where between two steps it was drawn
    std::uint64_t total = 0;    ///< steps run up to and including it
    bool stalled = false;       ///< the clock saw a stall before it
};

/// Runs frames for `seconds` of simulated time with a pacer of its own.
std::vector<frame_record> run_frames(const display_model& d, double seconds);

/// Runs frames from `from` for `seconds` with the given pacer; `from` becomes the time the
/// last present returned.
std::vector<frame_record> run_frames(frame_pacer& pacer, const display_model& d, double seconds,
                                     std::int64_t& from, std::uint64_t total_before = 0);

} // namespace gyre::testing
