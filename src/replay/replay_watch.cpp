/*
 * Builds the recorded world on the recording's settings and seed, then for each step feeds it the
 * replay's input and shows the result to the check that judges it.
 */
#include "replay/replay_watch.h"
#include "core/cued_step.h"
#include "director/launch_field.h"

namespace gyre {

replay_watch::replay_watch(const replay& r, sound_port* out, storage_port* fallback, bool muted)
    : replay_(r), cues_(out), gate_(cues_), storage_(r.stored, fallback), seeds_(r.seed),
      world_(services{gate_, storage_, seeds_}, launch_field_builder(practice_of(r), r.played)),
      driver_(r.events), check_(r) {
    // Set before the start below, so that a muted watch lets out no sound the start makes.
    gate_.mute(muted);
    world_.start_numbered(r.steps_before, r.first_id);
    check_.world_began(world_);
}

void replay_watch::step() {
    const std::uint64_t s = world_.step_number() + 1;
    input_frame in;
    if (s <= replay_.run_last) {
        in = driver_.next(s);
        last_pointer_ = in.pointer;
    } else {
        in.pointer = last_pointer_; // let go of everything after the recording's end
    }
    cued_step(world_, cues_, in);
    check_.after_step(world_);
}

} // namespace gyre
