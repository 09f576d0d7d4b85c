#pragma once
// The pacing of the window's frames as one piece: when a frame starts, how many steps it runs
// and where between two steps it is drawn, from the times its presents return.
//
// A frame goes:   start_at(now) -> wait until then -> begin_frame(start) -> steps, drawing
//                 -> presenting(now) -> present -> presented(return time).
#include "pacing/frame_cap.h"
#include "pacing/refresh_meter.h"
#include "pacing/step_clock.h"
#include <cstdint>
#include <optional>

namespace gyre {

/// The step clock, the refresh meter and the frame cap, fed the same frames.
class frame_pacer {
  public:
    /// `fps_cap` as frame_cap takes it; `reported_hz` the refresh the system reports (0: none).
    explicit frame_pacer(std::optional<double> fps_cap = std::nullopt, double reported_hz = 0);

    /// When a frame that could start at `now` starts: `now` or later.
    std::int64_t start_at(std::int64_t now) { return cap_.start_at(now); }
    /// The steps and the in-between of the frame starting at `now`.
    frame_plan begin_frame(std::int64_t now) {
        return clock_.advance(now - cap_.probe_delay(), meter_.period_ns());
    }
    /// The frame's present is called at `now`.
    void presenting(std::int64_t now) { cap_.presenting(now); }
    /// The frame's present returned at `now`.
    void presented(std::int64_t now);
    /// The window is on another display, reporting `reported_hz`: its refresh is measured and
    /// its presents tried anew.
    void display_changed(double reported_hz);

    /// The frame cap.
    const frame_cap& cap() const { return cap_; }

  private:
    step_clock clock_;
    refresh_meter meter_;
    frame_cap cap_;
    bool any_presented_ = false;
};

} // namespace gyre
