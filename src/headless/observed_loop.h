#pragma once
// The loop of a run without a window: tick after tick, each seen by the run's observers in
// turn, a game's run and a replay's alike.
#include <cstdint>
#include <functional>
#include <span>

namespace gyre {

class world;
class recording_sound;
class game_session;

/// Sees every tick of a run without a window: the world's steps and, in a game's run, the
/// ticks that left it standing too.
class step_observer {
  public:
    virtual ~step_observer() = default;
    /// Called once the world has started, before its first step.
    virtual void world_began(world&) {}
    /// Called after each step of the world; false ends the run there.
    virtual bool after_step(world&, const recording_sound&) { return true; }
    /// In a game's run, called after each tick, stepped or not (after `after_step` when the
    /// world stepped); false ends the run there.
    virtual bool after_tick(world&, const game_session&, bool /*stepped*/) { return true; }
};

/// What one tick of the loop did.
struct tick_done {
    bool stepped = false; ///< the world stepped
    bool last = false;    ///< the run ends after it (the game quit, the replay was judged)
};

/// What the loop ran.
struct loop_run {
    std::uint64_t ticks = 0;             ///< ticks run
    step_observer* stopped_by = nullptr; ///< the observer that ended the run, if one did
};

/// What the observers of a loop look at.
struct observed {
    world& game;                          ///< the world stepped
    const recording_sound& cues;          ///< the cues of its step
    const game_session* session;          ///< the game around it; null for a replay's world
    std::span<step_observer* const> seen; ///< the observers, in the order they see a tick
};

/// Runs ticks 1 to `count` through `tick`, each seen by every observer in turn; the first to
/// say false ends the run after that tick, as does a tick that says it was the last.
loop_run observe_ticks(std::uint64_t count, const std::function<tick_done(std::uint64_t)>& tick,
                       const observed& by);

} // namespace gyre
