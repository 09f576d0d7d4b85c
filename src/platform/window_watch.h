#pragma once
// A replay watched in the window in place of the play: as many of its steps in a frame as
// the frame's time allows while it skips the play before its run, else those its speed
// asks for; its picture presented as the play's is, and its music followed.
#include "core/frame.h"
#include "effects/presenter.h"
#include "replay/replay_check.h"
#include "replay/replay_viewer.h"
#include <cstdint>
#include <optional>

namespace gyre {

class window_music;

/// What the window keeps of the replays it shows: the picture of the one watched, and how
/// the last one watched to its end played.
class window_watch {
  public:
    /// Runs the steps of a frame that `due` steps of real time ask of `v`; true once the
    /// watching is done, when the next replay is watched afresh.
    bool run(replay_viewer& v, std::uint64_t due, window_music& music);
    /// The picture of `v` as it stands, with the viewer's marks over it.
    void draw(replay_viewer& v, frame& out) const;
    /// How the last replay watched to its end played, if one did.
    const std::optional<replay_verdict>& watched() const { return watched_; }

  private:
    // One step of the replay, its music and its picture followed as the play's are, once
    // the run plays.
    void step(replay_viewer& v, window_music& music);

    const replay_viewer* for_ = nullptr; // the replay the picture and the music follow
    std::optional<presenter> shown_;     // its picture
    std::optional<replay_verdict> watched_;
};

} // namespace gyre
