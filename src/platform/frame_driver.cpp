#include "platform/frame_driver.h"
#include <chrono>
#include <thread>

namespace gyre {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

#ifndef __EMSCRIPTEN__

namespace {

void wait_until(std::int64_t at) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at)));
}

} // namespace

result<void> drive_frames(std::unique_ptr<frame_source> game) {
    // Each frame starts when the frame cap lets it; the threads do the spare time's work.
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
