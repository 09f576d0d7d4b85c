#include "platform/window_watch.h"
#include "platform/window_music.h"
#include <SDL.h>

namespace gyre {

bool window_watch::run(replay_viewer& v, std::uint64_t due, window_music& music) {
    if (v.state() == viewing::skipping) {
        const auto freq = SDL_GetPerformanceFrequency();
        const auto until = SDL_GetPerformanceCounter() + freq * 12 / 1000;
        while (v.state() == viewing::skipping && SDL_GetPerformanceCounter() < until)
            step(v, music);
    } else {
        for (std::uint64_t n = v.steps_for(due); n > 0 && v.state() != viewing::done; --n)
            step(v, music);
    }
    if (v.state() != viewing::done) return false;
    if (const replay_verdict* said = v.verdict()) watched_ = *said;
    // The next replay is another, even where it comes to stand where this one stood.
    for_ = nullptr;
    shown_.reset();
    return true;
}

void window_watch::step(replay_viewer& v, window_music& music) {
    if (for_ != &v) {
        music.replay_began();
        shown_.emplace();
        for_ = &v;
    }
    v.step();
    // The bed is silent while the play before the run is skipped or the run hurried.
    const bool heard = v.state() != viewing::skipping;
    music.follow_replay(v.game(), heard, v.speed() > 1);
    if (heard) shown_->present(v.game(), v.cues());
}

void window_watch::draw(replay_viewer& v, frame& out) const {
    out = shown_ && v.state() != viewing::skipping ? shown_->picture() : v.game().picture();
    v.draw(out);
}

} // namespace gyre
