#pragma once
// The cap on the frame rate. Where the presents wait for the display's refresh, the display
// paces the frames and the cap stays out of the way; where they return at once (no vertical
// sync, or one the system ignores), frames wait until they are due instead of spinning.
//
// Whether the presents wait is tried, not guessed: a few early frames start a little late on
// purpose, by a quarter of the frames' rhythm. A present that waits for the display still
// returns on the display's refresh grid (a refresh later at most, which a busy machine's
// frames do anyway); one that does not returns off the grid by the delay. The answer is
// watched afterwards: capped frames whose presents take long, or frames the display paces
// faster than any display refreshes, try again (less and less often while the answer stays
// the same), and a try that contradicts the last answer is believed only when the next one
// says the same.
#include <cstdint>
#include <optional>
#include <vector>

namespace gyre {

/// When frames may start.
class frame_cap {
  public:
    /// Who paces the frames.
    enum class pacing {
        trying,  ///< still telling whether the presents wait for the display
        display, ///< the presents wait for the display's refresh
        capped,  ///< frames wait until they are due
        free,    ///< no cap at all
    };

    /// With `fps` set, at most that many frames a second (0: no cap at all); without it, the
    /// display's refresh where the presents turn out not to wait for it.
    explicit frame_cap(std::optional<double> fps = std::nullopt);
    /// The refresh the system reports for the display, 0 when it cannot tell: the default
    /// cap (60 when it is 0).
    void set_reported_hz(double hz);
    /// When a frame that could start at `now` starts: `now` or later.
    std::int64_t start_at(std::int64_t now);
    /// The frame's present is called at `now`.
    void presenting(std::int64_t now) { present_called_ = now; }
    /// The frame's present returned at `now`; `measured_period` is the refresh measured over
    /// the last seconds of presents in nanoseconds (0: none yet).
    void presented(std::int64_t now, double measured_period = 0);
    /// Tries the presents anew: the window is on another display.
    void try_again();

    /// How much later than it could have the running frame started to try the presents: the
    /// moment it shows is the one it could have started at.
    std::int64_t probe_delay() const { return delay_; }
    /// Who paces the frames now.
    pacing state() const { return state_; }
    /// The frames a second the cap allows while capped.
    double cap_hz() const;

  private:
    void decide();
    void watch(std::int64_t now, double interval);
    void restart_trying();
    void clear_round();

    std::optional<double> fps_;
    double reported_hz_ = 0;
    pacing state_ = pacing::trying;
    // Trying: the presents so far, the intervals of ordinary frames and those of the probes.
    int presents_ = 0;
    std::int64_t last_present_ = 0;
    std::int64_t delay_ = 0; // the delay the running frame started with: a probe's
    std::vector<double> ordinary_;
    std::vector<std::int64_t> ordinary_at_;
    std::vector<std::int64_t> probe_at_;
    std::vector<std::size_t> probe_after_; // the ordinary presents before each probe
    double measured_ = 0;
    int rounds_ = 0;
    bool contradicted_ = false; // the last round said otherwise than the last answer
    // Afterwards: the last presents' durations (capped) or intervals (paced by the display),
    // and when the answer may be tried again.
    std::int64_t present_called_ = 0;
    std::vector<double> watched_;
    std::int64_t quiet_until_ = 0;
    std::int64_t quiet_for_ = 0;
    pacing last_answer_ = pacing::trying;
    // Capped: when the next frame is due.
    std::int64_t due_ = 0;
    bool scheduled_ = false;
};

} // namespace gyre
