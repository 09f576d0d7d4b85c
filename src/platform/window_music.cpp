/*
 * Feeds the audio device one stream of music frames drawn from three directors, whose shared step
 * count keeps rising when the world shown changes, and hands over the bed once its future yields
 * it.
 */
#include "platform/window_music.h"
#include "platform/audio.h"
#include <chrono>

namespace gyre {

void window_music::bring_in_bed(bool shown_any) {
    if (!bed_.valid()) return;
    const auto made = bed_.wait_for(std::chrono::seconds(0));
    // A deferred future never turns ready by waiting: get() below makes the bed on this thread, so
    // it waits for shown_any.
    if (made == std::future_status::deferred ? !shown_any : made != std::future_status::ready)
        return;
    auto bed = bed_.get();
    if (audio_) audio_->attach_bed(std::move(bed));
}

void window_music::follow_play(world& w) {
    if (!audio_) return;
    hand(play_.observe(w));
}

void window_music::follow_demo(world& w, std::uint64_t demo) {
    if (!audio_) return;
    if (demo_for_ != demo) {
        demo_ = music_director{};
        demo_for_ = demo;
    }
    hand(demo_.observe(w));
}

void window_music::follow_replay(world& w, bool heard, bool hurried) {
    // Observed before the return, so the director keeps up through unheard steps.
    music_frame f = replay_.observe(w);
    if (!heard || !audio_) return;
    if (hurried) f.section = music_section::silent;
    hand(f);
}

void window_music::hand(music_frame f) {
    f.step = ++steps_;
    audio_->music(f);
}

} // namespace gyre
