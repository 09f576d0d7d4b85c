/*
 * Derives the pointer and screensaver wishes from two remembered times and the play state.
 */
#include "menus/desktop_watch.h"
#include <algorithm>

namespace gyre {

void desktop_watch::mouse_moved(std::int64_t now_ns) {
    moved_ = now_ns;
}

desktop_wishes desktop_watch::update(std::int64_t now_ns, bool run_playing, bool replay_playing) {
    const bool playing = run_playing || replay_playing;
    // Only the change into play restarts the wait; going straight from run to replay does not.
    if (playing && !playing_) playing_since_ = now_ns;
    playing_ = playing;
    desktop_wishes w;
    w.screensaver_allowed = !playing;
    w.pointer_shown = !playing || now_ns - std::max(moved_, playing_since_) < pointer_rest_ns;
    return w;
}

} // namespace gyre
