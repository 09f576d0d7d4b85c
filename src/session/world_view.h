#pragma once
// A world's picture as the player sees it: the presentation pass over each step's picture,
// the flashes toned down and the view fixed when the options say so.
#include "core/frame.h"
#include "core/sounds.h"
#include "effects/presenter.h"
#include "presentation/flash_guard.h"
#include "settings/options.h"

namespace gyre {

class world;

/// Builds the picture of one world's steps, one step at a time.
class world_view {
  public:
    /// Takes in the step `w` has just run, with the cues it played, and draws it.
    void present(world& w, const recording_sound& cues, const game_options& o);
    /// The picture of the last step presented, through the fixed view if `o` asks for it,
    /// and without the record when it is not the player's.
    void compose(const game_options& o, bool with_record = true);
    /// The picture composed last.
    const frame& scene() const { return composed_ ? scene_ : shown_.picture(); }
    /// The presentation pass.
    presenter& pass() { return shown_; }
    /// The presentation pass, to look at.
    const presenter& pass() const { return shown_; }

  private:
    flash_guard guard_;
    presenter shown_;
    frame toned_;
    frame scene_;
    bool composed_ = false;
};

} // namespace gyre
