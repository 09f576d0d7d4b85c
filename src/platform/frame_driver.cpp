#include "platform/frame_driver.h"
#include <algorithm>

namespace gyre {

#ifndef __EMSCRIPTEN__

result<void> drive_frames(std::unique_ptr<frame_source> game) {
    // Each frame starts when the frame cap lets it, or at once when an event comes; the
    // threads do the spare time's work.
    for (;;) {
        const std::int64_t start = game->next_start(now_ns());
        wait_until(start);
        auto going = game->run_frame(std::max(start, now_ns()));
        if (!going) return failure{going.error()};
        if (!*going) return {};
    }
}

#endif

} // namespace gyre
