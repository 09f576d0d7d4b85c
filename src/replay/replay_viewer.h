#pragma once
// Watching a replay: the play before its run passes at full speed and in silence, the run plays
// at its own speed or two or four times it, and when it ends the verdict shows for a while.
#include "core/frame.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "replay/replay.h"
#include "replay/replay_check.h"
#include "replay/replay_watch.h"

namespace gyre {

/// Where the watching stands.
enum class viewing {
    skipping, ///< the play before the run, as fast as the loop can step it
    playing,  ///< the run, at the chosen speed
    ended,    ///< the verdict shows while the field plays on idle
    done      ///< time to leave
};

/// A replay's world as it is watched.
class replay_viewer {
  public:
    /// Steps the verdict shows for at the end, counted at the run's own speed.
    static constexpr int hold_steps = 4 * 60;

    /// Watches `r`, playing its sounds through `sound`; settings the replay does not hold are
    /// read from `fallback` (never written), if given.
    replay_viewer(replay r, sound_port& sound, storage_port* fallback);
    replay_viewer(const replay_viewer&) = delete;
    replay_viewer& operator=(const replay_viewer&) = delete;

    /// The world watched.
    world& game() { return watch_.game(); }
    /// The cues of its last step, as they reached the speakers.
    const recording_sound& cues() const { return watch_.cues(); }
    /// Where the watching stands.
    viewing state() const { return state_; }
    /// Steps to run for `due` steps of real time: everything a frame allows while skipping
    /// (the caller stops when the state changes), `due` times the speed while playing, `due`
    /// while the verdict shows.
    std::uint64_t steps_for(std::uint64_t due) const;
    /// Runs one step: the replay's input up to its last step, no input after it.
    void step();
    /// The speed of the run: 1, 2 or 4.
    int speed() const { return speed_; }
    /// The next speed: 1, 2, 4, then 1 again.
    void faster() { speed_ = speed_ == 4 ? 1 : speed_ * 2; }
    /// Leaves at once.
    void leave() { state_ = viewing::done; }
    /// The verdict, once the run has ended or the replay has run out.
    const replay_verdict* verdict() const { return watch_.verdict(); }
    /// The replay watched.
    const replay& recording() const { return replay_; }

    /// The world's picture with the viewer's marks over it: that this is a replay, the speed,
    /// how far the skipping has come, the verdict.
    void draw(frame& f) const;

  private:
    replay replay_; // first: the watch reads it
    replay_watch watch_;
    viewing state_ = viewing::skipping;
    int speed_ = 1;
    int held_ = 0; // steps the verdict has shown
};

} // namespace gyre
