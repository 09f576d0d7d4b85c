#pragma once
// The pacing of the game's fixed steps against the frames the display shows.
#include <cstdint>

namespace gyre {

/// Says how many steps each frame runs, from the time between frames, and how far a frame
/// stands between the last step and the next.
class step_clock {
  public:
    /// A clock of `steps_per_second` steps, read from a counter of `ticks_per_second` that
    /// stands at `now`; the first frame runs the first step at once.
    step_clock(double steps_per_second, double ticks_per_second, std::uint64_t now);
    /// Starts a frame at counter reading `now`: the time since the last frame falls due.
    void begin_frame(std::uint64_t now);
    /// Whether one more step runs in this frame (and counts it as run).
    bool next_step();
    /// How far the frame stands from the last step run towards the next, 0 to 1.
    double between_steps() const { return pending_ / step_seconds_; }

  private:
    double step_seconds_;
    double ticks_per_second_;
    std::uint64_t previous_;
    double pending_;
    int steps_this_frame_ = 0;
};

} // namespace gyre
