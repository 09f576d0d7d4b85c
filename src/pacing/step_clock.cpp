#include "pacing/step_clock.h"
#include "core/field.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

constexpr double ns_per_step = 1e9 / steps_per_second;

// What is owed to the wall is paid back this much of a step a frame: gently enough that the
// glide hides it, and an exact binary fraction, so a paid-up clock stands exactly on a step.
constexpr double payback_share = 0.125;
// A whole step is paid back once this much is owed: the pictures stay within a step of the
// wall, and a step paid leaves the clock far from owing the other way.
constexpr double payback_at = 0.75;

double to_eighths(double steps) {
    return std::round(steps / payback_share) * payback_share;
}

} // namespace

frame_plan step_clock::advance(std::int64_t now, double refresh_ns) {
    if (!started_) {
        started_ = true;
        last_ = now;
        // Half a step ahead of the wall: the frames of a display that refreshes once a step
        // then stay clear of the edge between no step and two, however their times jitter.
        pending_ = -0.5;
        return {1, 1 + pending_};
    }
    const std::int64_t delta = std::max<std::int64_t>(0, now - last_);
    last_ = now;
    if (delta > stall_ns) {
        // After a stall the clock starts again as it started, half a step ahead of the wall;
        // the frames to come glide onto the display's steps as they did then.
        pending_ = -0.5;
        owed_ = 0;
        payback_ = 0;
        if (snap_) switch_mode(true);
        return {1, 1 + pending_, true};
    }
    const double wall = static_cast<double>(delta) / ns_per_step;

    // Entering and leaving differ a little, so a display measured at the edge does not flap.
    const double off = refresh_ns > 0 ? std::fabs(ns_per_step / refresh_ns - 1) : 1;
    const bool near_one_a_step = off <= (snap_ ? snap_within : snap_within * 0.9);
    if (near_one_a_step != snap_) switch_mode(near_one_a_step);
    pending_ += snap_ ? credit_snapped(delta, wall, refresh_ns) : wall;

    // A frame runs a second step only when it took longer than a step; otherwise the world
    // keeps a little behind the wall until the next frame.
    int steps = 0;
    while (pending_ > 0 && steps < most_steps_a_frame &&
           (steps == 0 || static_cast<double>(delta) > ns_per_step)) {
        ++steps;
        pending_ -= 1;
    }
    // A stall: catching all of it up would only make the next frame late too.
    if (steps == most_steps_a_frame && pending_ > 0) pending_ = 0;
    return {steps, std::clamp(1 + pending_, 0.0, 1.0)};
}

double step_clock::credit_snapped(std::int64_t delta, double wall, double refresh_ns) {
    // The refreshes since the last frame, each worth one step; the wall's own time for them
    // differs a little, and that difference is owed.
    const double refreshes = std::round(static_cast<double>(delta) / refresh_ns);
    owed_ += wall - refreshes;
    if (payback_ == 0 && std::fabs(owed_) >= payback_at) {
        payback_ = owed_ > 0 ? 1 : -1;
        owed_ -= payback_;
    }
    const double pay = std::clamp(payback_, -payback_share, payback_share);
    payback_ -= pay;
    return refreshes + pay;
}

void step_clock::switch_mode(bool snap) {
    if (snap) {
        // Frames are to stand exactly on a step. The clock gets there by showing a little
        // less than a step a frame (never two steps at once), and owes the rounding.
        const double eighths = to_eighths(pending_);
        owed_ = pending_ - eighths;
        pending_ = eighths;
        payback_ = pending_ > 0 ? -pending_ : pending_ < 0 ? -(1 + pending_) : 0;
    } else {
        pending_ += owed_ + payback_;
        owed_ = 0;
        payback_ = 0;
    }
    snap_ = snap;
}

void step_clock::count_from(std::int64_t now) {
    last_ = now - static_cast<std::int64_t>(ns_per_step);
}

} // namespace gyre
