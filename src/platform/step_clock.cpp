#include "platform/step_clock.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// After a stall the game catches up a few steps, never spiralling.
constexpr int most_steps_a_frame = 5;

// The step period snaps onto whole refreshes of a steady display, so a 60 Hz
// display runs exactly one step per frame, never two and never none.
double snapped(double delta, double step) {
    for (int n = 1; n <= 4; ++n)
        if (std::fabs(delta - n * step) < 0.0008) return n * step;
    return delta;
}

} // namespace

step_clock::step_clock(double steps_per_second, double ticks_per_second, std::uint64_t now)
    : step_seconds_(1.0 / steps_per_second), ticks_per_second_(ticks_per_second), previous_(now),
      pending_(step_seconds_) {}

void step_clock::begin_frame(std::uint64_t now) {
    pending_ += snapped(static_cast<double>(now - previous_) / ticks_per_second_, step_seconds_);
    previous_ = now;
    steps_this_frame_ = 0;
}

bool step_clock::next_step() {
    if (pending_ >= step_seconds_ - 1e-6 && steps_this_frame_ < most_steps_a_frame) {
        pending_ -= step_seconds_;
        ++steps_this_frame_;
        return true;
    }
    // A frame that ran out of steps drops the time it could not catch up.
    if (steps_this_frame_ == most_steps_a_frame) pending_ = std::min(pending_, step_seconds_);
    return false;
}

} // namespace gyre
