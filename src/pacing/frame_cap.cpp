#include "pacing/frame_cap.h"
#include "pacing/refresh_meter.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// The first frames settle in (a vertical sync's queue filling up) before any is tried.
constexpr int settling_frames = 8;
// Then every fourth frame is a probe, until this many have been.
constexpr int probe_every = 4;
constexpr std::size_t probes = 6;
// What a display cannot tell: the game's own rate.
constexpr double fallback_hz = 60;
// Rounds of probes before an unclear answer is settled on what the frames' rhythm says.
constexpr int most_rounds = 3;
// The presents watched after an answer, and how they tell it was wrong: capped presents that
// take a quarter of a frame are waiting for something; a display does not refresh faster
// than every 2 ms.
constexpr std::size_t watched_presents = 60;
constexpr double waiting_share = 0.25;
constexpr double fastest_refresh_ns = 2e6;
// The first wait before trying again, doubling each time the answer stays the same.
constexpr std::int64_t first_quiet_ns = 2'000'000'000;
constexpr std::int64_t longest_quiet_ns = 128'000'000'000;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

} // namespace

frame_cap::frame_cap(std::optional<double> fps) : fps_(fps) {
    if (fps_) state_ = *fps_ > 0 ? pacing::capped : pacing::free;
}

void frame_cap::set_reported_hz(double hz) {
    reported_hz_ = hz > 0 ? hz : 0;
}

double frame_cap::cap_hz() const {
    if (fps_) return *fps_;
    return reported_hz_ > 0 ? reported_hz_ : fallback_hz;
}

std::int64_t frame_cap::start_at(std::int64_t now) {
    delay_ = 0;
    // Trying again an answer that was to cap goes on capping meanwhile: a probe only needs
    // the frames before and after it to be alike.
    const bool capping =
        state_ == pacing::capped || (state_ == pacing::trying && last_answer_ == pacing::capped);
    std::int64_t start = now;
    if (capping) {
        const auto period = static_cast<std::int64_t>(std::llround(1e9 / cap_hz()));
        // A frame more than a whole period late starts a new schedule from itself; one a
        // little late keeps the old one, so the rate stays exact.
        if (!scheduled_ || now > due_ + period) due_ = now;
        scheduled_ = true;
        start = std::max(now, due_);
        due_ += period;
    }
    if (state_ == pacing::trying) {
        const int after = presents_ - settling_frames;
        if (after >= 0 && after % probe_every == probe_every - 1 &&
            probe_interval_.size() < probes) {
            // Half an ordinary frame: enough to stand out of the noise of the frames' own
            // work, and still inside one refresh of a display that is waited for.
            const double half = median(ordinary_) / 2;
            delay_ = static_cast<std::int64_t>(std::clamp(half, 2e6, 8e6));
        }
    }
    return start + delay_;
}

void frame_cap::presented(std::int64_t now) {
    const auto interval = static_cast<double>(now - last_present_);
    if (state_ == pacing::trying) {
        if (presents_ > settling_frames) {
            if (delay_ > 0) {
                probe_interval_.push_back(interval);
                probe_delay_.push_back(static_cast<double>(delay_));
            } else {
                ordinary_.push_back(interval);
            }
        }
        ++presents_;
        if (probe_interval_.size() == probes) decide();
    } else if (!fps_ && presents_ > 0) {
        watch(now, interval);
    }
    delay_ = 0;
    last_present_ = now;
}

void frame_cap::decide() {
    // Frames a display waits for keep its rhythm; frames that only wait for their own work
    // keep none unless that work is steady, and then the probes tell.
    const bool rhythm = steady_period(ordinary_) > 0;
    // A probe the display swallowed came no later than an ordinary frame, or a whole
    // refresh later when it missed one; a probe nothing waited for came late by its delay.
    const double ordinary = median(ordinary_);
    std::size_t late_by_delay = 0;
    for (std::size_t i = 0; i < probe_interval_.size(); ++i) {
        const double growth = probe_interval_[i] - ordinary;
        if (std::fabs(growth - probe_delay_[i]) < probe_delay_[i] / 2) ++late_by_delay;
    }
    ++rounds_;
    const bool clear_cap = late_by_delay * 3 >= probes * 2;
    const bool clear_display = late_by_delay * 3 <= probes && rhythm;
    if (!clear_cap && !clear_display && rounds_ < most_rounds) {
        // A busy machine can blur one round: another, from the frames as they are now.
        presents_ = settling_frames;
        ordinary_.clear();
        probe_interval_.clear();
        probe_delay_.clear();
        return;
    }
    state_ = clear_cap || (!clear_display && (!rhythm || late_by_delay * 2 >= probes))
                 ? pacing::capped
                 : pacing::display;
    // An answer that came out the same as the last time is left alone for longer.
    quiet_for_ =
        state_ == last_answer_ ? std::min(quiet_for_ * 2, longest_quiet_ns) : first_quiet_ns;
    last_answer_ = state_;
    quiet_until_ = last_present_ + quiet_for_;
    watched_.clear();
    ordinary_.clear();
    probe_interval_.clear();
    probe_delay_.clear();
}

void frame_cap::watch(std::int64_t now, double interval) {
    if (state_ == pacing::capped)
        watched_.push_back(static_cast<double>(now - present_called_));
    else if (state_ == pacing::display)
        watched_.push_back(interval);
    if (watched_.size() < watched_presents) return;
    const double typical = median(watched_);
    watched_.clear();
    if (now < quiet_until_) return;
    const bool waiting = state_ == pacing::capped && typical > waiting_share * 1e9 / cap_hz();
    const bool too_fast = state_ == pacing::display && typical < fastest_refresh_ns;
    if (waiting || too_fast) restart_trying();
}

void frame_cap::restart_trying() {
    state_ = pacing::trying;
    presents_ = 0;
    delay_ = 0;
    rounds_ = 0;
    ordinary_.clear();
    probe_interval_.clear();
    probe_delay_.clear();
    watched_.clear();
}

void frame_cap::try_again() {
    if (fps_) return;
    restart_trying();
    scheduled_ = false;
    // Another display: its first answer is watched as closely as the game's first.
    last_answer_ = pacing::trying;
    quiet_for_ = 0;
}

} // namespace gyre
