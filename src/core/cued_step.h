#pragma once
// One step of a world with the cues it plays heard apart from every other step's: every loop
// that steps a world (a session, a demo, a replay) steps it through this.
#include "core/input.h"
#include "core/sounds.h"
#include "core/world.h"

namespace gyre {

/// Steps `w` once with `in`, `cues` (the world's own sound, or what it plays through) holding
/// the cues of that step alone, numbered as the step.
inline void cued_step(world& w, recording_sound& cues, const input_frame& in) {
    cues.begin_step(w.step_number() + 1);
    w.step(in);
}

} // namespace gyre
