#include "headless/runner.h"
#include "core/world.h"
#include "headless/input_script.h"
#include "headless/trace.h"
#include "search/autopilot.h"
#include "settings/settings_file.h"
#include "title/launch_field.h"

namespace gyre {

headless_result run_headless(const headless_options& o, void (*after_step)(world&, void*),
                             void* context) {
    recording_sound sound;
    settings_file storage(o.data_dir);
    fixed_seed fixed(o.seed);
    seed_log seeds(fixed);
    world w(services{sound, storage, seeds}, launch_field_builder(o.only_attack));
    w.start();
    std::optional<autopilot> pilot;
    if (o.autopilot) pilot.emplace(launch_field_builder(o.only_attack), seeds, storage);
    script_driver driver(o.input);
    std::optional<trace_writer> trace;
    if (o.trace) trace.emplace(*o.trace, o.trace_entities);
    headless_result r;
    for (std::uint64_t s = 1; s <= o.steps; ++s) {
        input_frame in = driver.next(s, w);
        if (pilot) in = pilot->next(w, in);
        sound.begin_step(s);
        w.step(in);
        r.steps_run = s;
        if (trace) trace->write_step(w, sound);
        if (after_step) after_step(w, context);
        if (o.observer && !o.observer->after_step(w, sound)) {
            r.stopped = true;
            break;
        }
        if (w.quit_requested()) break;
    }
    return r;
}

} // namespace gyre
