#pragma once
// What drives the window's frames: a loop of its own on the desktop, the browser's animation
// frames in the web build. Either way each frame is the same, run by the same step clock.
#include "core/result.h"
#include "platform/frame_wait.h"
#include <cstdint>
#include <memory>

namespace gyre {

/// What a page may show of the game after a frame, and what its tests read.
struct page_state {
    std::uint64_t frames = 0;         ///< frames shown so far
    std::uint64_t ticks = 0;          ///< ticks of the game so far
    bool running = false;             ///< whether a run's clock runs
    double marker = 0;                ///< the marker's polar angle
    int seconds = 0;                  ///< seconds of the running or last run
    double record = 0;                ///< the record
    bool paused = false;              ///< whether the game stood paused in the last tick
    bool demo = false;                ///< whether a demo shows
    bool watching = false;            ///< whether a replay is watched
    int watched_score = -1;           ///< the last replay watched to its end: its run's score
    bool watched_as_recorded = false; ///< and whether it played out as recorded
};

/// A game that draws frame after frame.
class frame_source {
  public:
    virtual ~frame_source() = default;
    /// The soonest the next frame may start (monotonic nanoseconds), given the time now.
    virtual std::int64_t next_start(std::int64_t now) = 0;
    /// Runs one frame started at `start`: true to go on, false once the game is over.
    virtual result<bool> run_frame(std::int64_t start) = 0;
    /// Work the frame left for its spare time, until the monotonic clock reads `until`.
    virtual void spare_time(std::int64_t until) = 0;
    /// What the page may show of the game as it stands.
    virtual page_state state() const = 0;
};

/// Runs the game's frames until it is over. On the desktop, in a loop here, waiting for each
/// frame's start; in the browser, one frame on each of its animation frames with the page's
/// own work between them, the game's end reported to the page.
result<void> drive_frames(std::unique_ptr<frame_source> game);

} // namespace gyre
