#include "headless/replay_run.h"
#include "headless/observed_loop.h"
#include "headless/trace.h"
#include "replay/replay_watch.h"
#include <vector>

namespace gyre {

replay_run_result run_replay_headless(const replay& r, const replay_run_options& o) {
    replay_watch watch(r, nullptr, o.fallback);
    std::optional<trace_observer> trace;
    std::vector<step_observer*> seen;
    if (o.trace) seen.push_back(&trace.emplace(*o.trace, o.trace_entities));
    if (o.observer) seen.push_back(o.observer);
    const std::uint64_t steps = o.steps ? o.steps : r.run_last - r.steps_before;
    const loop_run ran = observe_ticks(
        steps,
        [&](std::uint64_t) {
            watch.step();
            // Run to the end of the replay's run and no further: the step its run is judged
            // in, its end or the first that departs from the recording.
            return tick_done{true, watch.game().quit_requested() || (!o.steps && watch.decided())};
        },
        {watch.game(), watch.cues(), nullptr, seen});
    replay_run_result out;
    out.steps_run = ran.ticks;
    out.stopped = ran.stopped_by && ran.stopped_by == o.observer;
    if (const replay_verdict* v = watch.verdict()) out.verdict = *v;
    return out;
}

} // namespace gyre
