/*
 * Runs ticks in order and shows each to the observers, until one refuses, a tick is the last or
 * `count` is reached.
 */
#include "headless/observed_loop.h"

namespace gyre {

loop_run observe_ticks(std::uint64_t count, const std::function<tick_done(std::uint64_t)>& tick,
                       const observed& by) {
    for (step_observer* o : by.seen) o->world_began(by.game);
    loop_run run;
    for (std::uint64_t t = 1; t <= count; ++t) {
        const tick_done done = tick(t);
        run.ticks = t;
        for (step_observer* o : by.seen) {
            // A refusal in `after_step` skips `after_tick`, and the return below keeps later
            // observers from seeing this tick.
            const bool going = (!done.stepped || o->after_step(by.game, by.cues)) &&
                               (!by.session || o->after_tick(by.game, *by.session, done.stepped));
            if (!going) {
                run.stopped_by = o;
                return run;
            }
        }
        if (done.last) break;
    }
    return run;
}

} // namespace gyre
