#pragma once
// Whether a watched replay comes out as it was recorded: its run ends at the recorded step with
// the recorded score. Another version of the game, or an edited file, may not.
#include "replay/replay.h"
#include "replay/run_tracker.h"
#include <optional>
#include <string>

namespace gyre {

class world;

/// Where a replay's run was judged.
enum class run_outcome : unsigned char {
    ended,       ///< it ended at a hit
    unfinished,  ///< it was still going at the recording's last step
    not_begun,   ///< no run began at the recording's first step of it
    unstartable, ///< the recording's input is over before its run: no run can begin there
    abandoned,   ///< it stopped being under way without a hit (a restart)
    outlasted    ///< it lasted longer than the score it is recorded with
};

/// How the replay's run came out.
struct replay_verdict {
    bool as_recorded = false;   ///< the run began, ended and scored as the replay says
    bool ended = false;         ///< the run ended by the replay's last step
    std::uint64_t end_step = 0; ///< where it was judged: its end, or the first step that
                                ///< departed from the recording
    int score = 0;              ///< the score it reached there
    run_outcome outcome = run_outcome::ended; ///< what the judgement was
};

/// The verdict as one line for the player: "as recorded: 44 seconds", or "not as recorded: "
/// and what differed.
std::string verdict_text(const replay_verdict& v, const replay& r);

/// What differed between a verdict and its recording, as verdict_text says it.
std::string verdict_detail(const replay_verdict& v, const replay& r);

/// Watches a replay's world step by step and judges its run at its end, or at the first step
/// that departs from the recording: no run begun at its first step (or none that can begin,
/// its input over), the run no longer under way, or more seconds than its score. So a replay
/// is judged within its input and its score, whatever its header claims of its last step.
class replay_check {
  public:
    /// Judges the world playing `r`, which must outlive the check.
    explicit replay_check(const replay& r)
        : r_(r), last_input_(r.events.empty() ? 0 : r.events.back().step) {}
    /// After the world's start.
    void world_began(world& w) { runs_.world_began(w); }
    /// After each step.
    void after_step(world& w);
    /// Whether the verdict is in: the run ended, or the replay reached its last step.
    bool decided() const { return verdict_.has_value(); }
    /// The verdict, once decided.
    const replay_verdict& verdict() const { return *verdict_; }

  private:
    void depart(run_outcome how, std::uint64_t step, int score);

    const replay& r_;
    std::uint64_t last_input_; // the step of the recording's last event
    run_tracker runs_;
    std::optional<replay_verdict> verdict_;
};

} // namespace gyre
