#pragma once
// The window's clock and its waits between frames, which the first event cuts short.
#include <cstdint>

namespace gyre {

/// The monotonic clock the frames are paced by, in nanoseconds.
std::int64_t now_ns();

/// Waits until `at` (now_ns() time), or until an event comes: a key, a click, the window
/// closed, or the end asked of the game by a signal, which SDL turns into a quit event. So no
/// wait, however long the frame cap makes it, keeps the game from answering.
void wait_until(std::int64_t at);

} // namespace gyre
