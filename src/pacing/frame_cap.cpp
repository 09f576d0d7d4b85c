#include "pacing/frame_cap.h"
#include "pacing/refresh_grid.h"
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
// A probe is judged on a grid of half the frames' rhythm, so frames that take two refreshes
// still have the refresh on it; it starts a quarter of the rhythm late, half of that grid.
// The probes' mean place on it tells: near a line they waited for the display, half a line
// off they did not; between the two, or scattered all over, the round is unclear.
constexpr double probe_share = 0.25;
constexpr double surely_on = 0.2;
constexpr double surely_off = 0.3;
constexpr double least_agreement = 0.5;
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
        if (after >= 0 && after % probe_every == probe_every - 1 && probe_at_.size() < probes) {
            // Frames with no rhythm yet are delayed by a quarter of their median, as a guess.
            double rhythm = find_grid(ordinary_at_, measured_).period;
            if (rhythm <= 0) rhythm = median(ordinary_);
            delay_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(rhythm * probe_share));
        }
    }
    return start + delay_;
}

void frame_cap::presented(std::int64_t now, double measured_period) {
    measured_ = measured_period;
    const auto interval = static_cast<double>(now - last_present_);
    if (state_ == pacing::trying) {
        if (presents_ > settling_frames) {
            if (delay_ > 0) {
                probe_at_.push_back(now);
                probe_after_.push_back(ordinary_at_.size());
            } else {
                ordinary_.push_back(interval);
                ordinary_at_.push_back(now);
            }
        }
        ++presents_;
        if (probe_at_.size() == probes) decide();
    } else if (!fps_ && presents_ > 0) {
        watch(now, interval);
    }
    delay_ = 0;
    last_present_ = now;
}

void frame_cap::decide() {
    // Frames a display waits for keep its grid, and every present lands on it, the probes'
    // too; frames that only wait for their own work keep none unless that work is steady, and
    // then the probes land off it by their delay. Each probe is placed against the ordinary
    // presents since the one before: presents that wait for nothing carry every probe's delay
    // on, so only the nearest tell where the probe would have landed. Without a grid the
    // frames' commonest interval can still show a cap.
    const refresh_grid grid = find_grid(ordinary_at_, measured_);
    refresh_grid judged = grid;
    if (judged.period <= 0) judged.period = median(ordinary_);
    std::vector<double> offsets, segment;
    for (std::size_t p = 0, from = 0; p < probe_at_.size(); from = probe_after_[p++]) {
        segment.clear();
        for (std::size_t i = from; i < probe_after_[p]; ++i)
            segment.push_back(half_grid_offset(ordinary_at_[i], ordinary_at_.front(), judged));
        if (segment.empty()) continue;
        offsets.push_back(half_grid_offset(probe_at_[p], ordinary_at_.front(), judged) -
                          spread_of(segment).offset);
    }
    const grid_spread probes_at = spread_of(offsets);
    ++rounds_;
    // Frames faster than any display refreshes are nothing's but their own.
    const bool too_fast = median(ordinary_) < fastest_refresh_ns;
    const bool told = judged.period > 0 && probes_at.agreement >= least_agreement;
    const double off = std::fabs(probes_at.offset);
    const bool clear_cap = too_fast || (told && off > surely_off);
    const bool clear_display = !too_fast && told && grid.period > 0 && off < surely_on;
    const bool answered = last_answer_ != pacing::trying;
    pacing answer = pacing::trying;
    if (clear_cap || clear_display) {
        answer = clear_cap ? pacing::capped : pacing::display;
        // One round against the last answer may be a busy moment: the next must agree.
        if (answered && answer != last_answer_ && !contradicted_) {
            contradicted_ = true;
            answer = pacing::trying;
        }
    } else if (rounds_ >= most_rounds) {
        // Still unclear: the last answer stands; a first one goes by where the probes fell.
        answer = answered                                                        ? last_answer_
                 : told && grid.period > 0 && off < (surely_on + surely_off) / 2 ? pacing::display
                                                                                 : pacing::capped;
    }
    if (answer == pacing::trying) {
        // A busy machine can blur one round: another, from the frames as they are now.
        presents_ = settling_frames;
        clear_round();
        return;
    }
    state_ = answer;
    contradicted_ = false;
    // An answer that came out the same as the last time is left alone for longer.
    quiet_for_ =
        state_ == last_answer_ ? std::min(quiet_for_ * 2, longest_quiet_ns) : first_quiet_ns;
    last_answer_ = state_;
    quiet_until_ = last_present_ + quiet_for_;
    watched_.clear();
    clear_round();
}

void frame_cap::clear_round() {
    ordinary_.clear();
    ordinary_at_.clear();
    probe_at_.clear();
    probe_after_.clear();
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
    contradicted_ = false;
    clear_round();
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
