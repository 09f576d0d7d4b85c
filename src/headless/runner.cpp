#include "headless/runner.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "headless/trace.h"
#include "scripts/input_script.h"
#include "search/autopilot.h"
#include "session/session.h"
#include "settings/settings_file.h"

namespace gyre {

headless_result run_headless(const headless_options& o,
                             void (*after_tick)(const game_session&, void*), void* context) {
    recording_sound sound;
    const auto storage = open_settings(o.data_dir, o.no_data_dir);
    fixed_seed seeds(o.seed);
    world w(services{sound, *storage, seeds}, launch_field_builder(o.only_attack));
    w.start();
    std::optional<autopilot> pilot;
    if (o.autopilot) pilot.emplace(*storage);
    const game_key_names own_names;
    game_session session(
        session_services{w, *storage, sound, o.names ? *o.names : own_names, o.errors});
    // The autopilot steers in place of the arrow keys, in every step the world takes.
    if (pilot)
        session.set_steering(
            [&](world& stepped, const input_frame& in) { return pilot->next(stepped, in); });
    // The demos take their seeds from the run's own, never from the world's.
    fixed_seed demo_seeds(o.seed);
    if (o.attract)
        session.enable_attract(attract_services{launch_field_builder(o.only_attack), demo_seeds,
                                                nullptr, o.only_attack});
    script_driver driver(o.input);
    std::optional<trace_writer> trace;
    if (o.trace) trace.emplace(*o.trace, o.trace_entities);
    if (o.observer) o.observer->world_began(w);
    headless_result r;
    for (std::uint64_t t = 1; t <= o.steps; ++t) {
        const bool stepped = session.tick(driver.next(t, w));
        r.steps_run = t;
        if (trace) {
            if (stepped)
                trace->write_step(w, sound);
            else if (session.demo_shown())
                trace->write_demo(w, session);
            else if (!session.quit_requested())
                trace->write_paused(w, session);
            // The trace cannot be written (a full disk): the caller says so, and the rest of
            // the run would be for nothing.
            if (o.trace->bad()) break;
        }
        if (after_tick) after_tick(session, context);
        // The observer hears the steps: a paused tick makes no sound to mix.
        if (stepped && o.observer && !o.observer->after_step(w, sound)) {
            r.stopped = true;
            break;
        }
        if (session.quit_requested()) break;
    }
    return r;
}

} // namespace gyre
