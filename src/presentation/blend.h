#pragma once
// Pictures between two steps, for displays that refresh faster than the game steps.
#include "core/frame.h"

namespace gyre {

/// The picture a fraction t (0 to 1) of the way from step `before` to step `after`: every
/// piece of artwork that both show glides from its old place, turn, scale and opacity to its
/// new ones, and so do the view and the texts. What is new in `after` stands where it is;
/// what jumped (a hexagon put back on its circle) jumps. At t = 1 it is `after` exactly.
void blend_frames(const frame& before, const frame& after, double t, frame& out);

/// The pictures a window shows: each step's picture is kept as the step after it runs, and a
/// frame glides from it to the newest as far as the step clock says the frame stands.
class frame_glide {
  public:
    /// Keeps the picture of the step about to be left behind (before any step, none).
    void before_step(const frame& current);
    /// The picture `between` (0 to 1) of the way from the step before to the newest; the
    /// newest itself at 1, or with no step before it to glide from.
    const frame& shown(const frame& newest, double between);

  private:
    frame before_, shown_;
    bool any_before_ = false;
};

} // namespace gyre
