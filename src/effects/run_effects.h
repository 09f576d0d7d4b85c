#pragma once
// The run's moments drawn for people: the burst of a hit, the notice of a phase rise, the
// summary on the title after a run, the invulnerability badge.
#include "core/frame.h"
#include "effects/run_watch.h"

namespace gyre {

class world;

/// The colours the moments are drawn in this step.
struct run_look {
    colour background; ///< the field's colour now
    colour rim;        ///< what stands out from it (dark on light, light on dark)
    colour ink;        ///< the texts' colour: the palette's marker and score colour
    colour ink_rim;    ///< the outline that carries the texts' contrast
};

/// Where the summary's first line stands, in overlay units: below the play button.
inline constexpr double summary_top = 782;
/// Where a phase rise is written, in overlay units: below the counter.
inline constexpr vec2 notice_place{1280, 330};

/// The ring and shards of a hit, while they last, over the world.
void draw_hit(const run_watch& watch, const run_look& look, frame& f);
/// "PHASE N" after a rise, fading within a second, drawn before world item `under` (the
/// first of the threats), so it never hides one.
void draw_phase_notice(const run_watch& watch, const run_look& look, std::size_t under, frame& f);
/// The time of the run that just ended and the record, "New record" when it beat the one
/// held before it, while its title screen shows; it fades with the play button.
void draw_summary(world& w, const run_watch& watch, const run_look& look, frame& f);
/// A small badge in the corner while contacts end nothing.
void draw_invulnerability_badge(const run_look& look, frame& f);

} // namespace gyre
