#pragma once
// Whether a watched replay comes out as it was recorded: its run ends at the recorded step with
// the recorded score. Another version of the game, or an edited file, may not.
#include "replay/replay.h"
#include "replay/run_tracker.h"
#include <optional>
#include <string>

namespace gyre {

class world;

/// How the replay's run came out.
struct replay_verdict {
    bool as_recorded = false;   ///< the run began, ended and scored as the replay says
    bool ended = false;         ///< the run ended by the replay's last step
    std::uint64_t end_step = 0; ///< where it ended, or the replay's last step if it had not
    int score = 0;              ///< the score it reached there
};

/// The verdict as one line for the player: "as recorded: 44 seconds", or "not as recorded: "
/// and what differed.
std::string verdict_text(const replay_verdict& v, const replay& r);

/// What differed between a verdict and its recording, as verdict_text says it.
std::string verdict_detail(const replay_verdict& v, const replay& r);

/// Watches a replay's world step by step and judges its run.
class replay_check {
  public:
    /// Judges the world playing `r`, which must outlive the check.
    explicit replay_check(const replay& r) : r_(r) {}
    /// After the world's start.
    void world_began(world& w) { runs_.world_began(w); }
    /// After each step.
    void after_step(world& w);
    /// Whether the verdict is in: the run ended, or the replay reached its last step.
    bool decided() const { return verdict_.has_value(); }
    /// The verdict, once decided.
    const replay_verdict& verdict() const { return *verdict_; }

  private:
    const replay& r_;
    run_tracker runs_;
    std::optional<replay_verdict> verdict_;
};

} // namespace gyre
