#pragma once
// The run's moments drawn for people: the burst of a hit and the mark on what hit, and when
// the notice of a phase rise and the summary of a run show.
#include "core/frame.h"
#include "effects/run_watch.h"

namespace gyre {

class world;

/// The colours the moments are drawn in this step.
struct run_look {
    colour background; ///< the field's colour now
    colour rim;        ///< what stands out from it (dark on light, light on dark)
    colour ink;        ///< the texts' colour: the palette's marker and score colour
};

/// The ring and shards of a hit, while they last, over the world.
void draw_hit(const run_watch& watch, const run_look& look, frame& f);
/// What hit the marker, as it stood and looked when it hit, in brackets of the score's colour:
/// over the world for a few seconds after the hit, or until the next run starts,
/// while the projectile itself flies on.
void draw_hit_mark(const run_watch& watch, const run_look& look, frame& f);
/// How far the notice of the last phase rise shows now: held, then fading within a second; 0
/// once gone or once the run has ended.
double notice_alpha(const run_watch& watch);
/// How far the summary of the run that ended shows now: it comes in as the hit's flash
/// clears and goes with the play button, whose opacity is `button_alpha`.
double summary_alpha(const run_watch& watch, double button_alpha);

} // namespace gyre
