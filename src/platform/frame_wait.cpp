#include "platform/frame_wait.h"
#include <SDL.h>
#include <chrono>
#include <thread>

namespace gyre {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void wait_until(std::int64_t at) {
    constexpr std::int64_t ms = 1'000'000;
    for (;;) {
        const std::int64_t left = at - now_ns();
        if (left <= 0) return;
        // Under a couple of milliseconds, a sleep keeps to the time better than waiting for
        // events, which SDL looks for a millisecond apart at best.
        if (left < 2 * ms) {
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at)));
            return;
        }
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>((left - ms) / ms)) == 1) return;
    }
}

} // namespace gyre
