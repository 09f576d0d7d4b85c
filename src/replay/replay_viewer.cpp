/*
 * Plays a replay for watching: it rushes through the play before the recorded run, shows the run
 * at the chosen speed, holds the outcome on screen and is then done. steps_for turns the steps due
 * into steps to run according to the state, step advances the watched world by one and moves the
 * state only forward, and draw reads the state and the verdict without changing them.
 */
#include "replay/replay_viewer.h"
#include "core/field.h"
#include "presentation/labels.h"
#include <algorithm>
#include <limits>

namespace gyre {

namespace {

overlay_text mark(std::string text, vec2 at, double size, colour tint, text_align align) {
    return outlined_text(std::move(text), at, size, tint, align, text_valign::top);
}

} // namespace

replay_viewer::replay_viewer(replay r, sound_port& sound, storage_port* fallback)
    : replay_(std::move(r)), watch_(replay_, &sound, fallback, true) {
    // With nothing before the run there is nothing to skip: a world with 0 steps before it and a
    // run from step 1 starts out playing.
    if (replay_.run_first <= replay_.steps_before + 1) {
        state_ = viewing::playing;
        watch_.mute(false);
    }
}

std::uint64_t replay_viewer::steps_for(std::uint64_t due) const {
    switch (state_) {
    case viewing::skipping:
        // No limit: whoever runs the steps has to stop by time or by a change of state.
        return std::numeric_limits<std::uint64_t>::max();
    case viewing::playing:
        return due * static_cast<std::uint64_t>(speed_);
    case viewing::ended:
        // The hold runs at normal speed whatever speed was chosen, so the outcome stays up equally
        // long.
        return due;
    case viewing::done:
        break;
    }
    return 0;
}

void replay_viewer::step() {
    if (state_ == viewing::done) return;
    watch_.step();
    const world& w = watch_.game();
    // For a run from step 1204 this holds once step 1203 is done, so step 1204 is the first one
    // played.
    if (state_ == viewing::skipping && w.step_number() + 1 >= replay_.run_first) {
        // The step of the start click plays at the run's speed, with its sound.
        state_ = viewing::playing;
        watch_.mute(false);
    }
    // Judged, at its end or where it departs from the recording, even before its run.
    if (state_ != viewing::ended && watch_.decided()) {
        state_ = viewing::ended;
        watch_.mute(false);
    }
    // The step that brought the verdict counts as the first one held. The world keeps stepping
    // during the hold.
    if (state_ == viewing::ended && ++held_ >= hold_steps) state_ = viewing::done;
    if (w.quit_requested()) state_ = viewing::done;
}

void replay_viewer::draw(frame& f) const {
    const double w = view_width, h = view_height;
    const colour ink{245, 245, 240}, warn{255, 150, 120};
    // In the top right corner: the top left is the invulnerability badge's.
    f.add(overlay_rect{w - 360, 36, 300, 84, black, 0.55, 18});
    f.add(mark("REPLAY", {w - 210, 50}, 52, ink, text_align::centre));
    if (state_ == viewing::skipping) {
        // With 100 steps before the world and a run from step 301, step 150 gives 50 / 200, shown
        // as 25%. The subtraction is unsigned, but can't wrap in the divisor: the constructor
        // leaves skipping when the run starts no later than the world's first step.
        const double done =
            static_cast<double>(watch_.game().step_number() - replay_.steps_before) /
            static_cast<double>(
                std::max<std::uint64_t>(1, replay_.run_first - 1 - replay_.steps_before));
        f.add(overlay_rect{w / 2 - 500, h - 200, 1000, 110, black, 0.55, 20});
        f.add(mark("Skipping to the run  " + std::to_string(static_cast<int>(done * 100)) + "%",
                   {w / 2, h - 180}, 56, ink, text_align::centre));
    } else if (state_ == viewing::playing) {
        f.add(mark(std::to_string(speed_) + "\u00d7   F or A: faster   Esc or B: leave",
                   {w - 60, 140}, 40, ink, text_align::right));
    }
    // Kept off while skipping because this panel and the progress bar share the bottom of the
    // screen.
    if (const replay_verdict* v = verdict(); v && state_ != viewing::skipping) {
        f.add(overlay_rect{120, h - 260, w - 240, 170, black, 0.65, 24});
        if (v->as_recorded) {
            f.add(mark("Replay over: " + std::to_string(v->score) + " s, as recorded",
                       {w / 2, h - 215}, 64, ink, text_align::centre));
        } else {
            // Another version of the game, or an edited file: never passed off as the run.
            f.add(mark("Not as recorded", {w / 2, h - 245}, 56, warn, text_align::centre));
            f.add(mark(verdict_detail(*v, replay_), {w / 2, h - 170}, 38, ink, text_align::centre));
        }
    }
}

} // namespace gyre
