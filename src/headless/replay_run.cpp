#include "headless/replay_run.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "headless/trace.h"
#include "replay/replay_storage.h"
#include "scripts/frame_script.h"

namespace gyre {

replay_run_result run_replay_headless(const replay& r, const replay_run_options& o) {
    recording_sound sound;
    replay_storage storage(r.stored, o.fallback);
    fixed_seed seeds(r.seed);
    world w(services{sound, storage, seeds}, launch_field_builder(practice_of(r)));
    w.start_numbered(r.steps_before, r.first_id);
    frame_driver driver(r.events);
    replay_check check(r);
    check.world_began(w);
    if (o.observer) o.observer->world_began(w);
    std::optional<trace_writer> trace;
    if (o.trace) trace.emplace(*o.trace, o.trace_entities);
    const std::uint64_t steps = o.steps ? o.steps : r.run_last - r.steps_before;
    replay_run_result out;
    vec2 pointer;
    for (std::uint64_t n = 1; n <= steps; ++n) {
        const std::uint64_t s = r.steps_before + n;
        input_frame in;
        if (s <= r.run_last) {
            in = driver.next(s);
            pointer = in.pointer;
        } else {
            in.pointer = pointer;
        }
        sound.begin_step(s);
        w.step(in);
        out.steps_run = n;
        if (trace) trace->write_step(w, sound);
        check.after_step(w);
        if (o.observer && !o.observer->after_step(w, sound)) {
            out.stopped = true;
            break;
        }
        if (w.quit_requested()) break;
        // Run to the end of the replay's run and no further: the step its run is judged in,
        // its end or the first that departs from the recording.
        if (!o.steps && check.decided()) break;
    }
    if (check.decided()) out.verdict = check.verdict();
    return out;
}

} // namespace gyre
