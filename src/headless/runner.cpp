/*
 * Sets up a whole game on a recording sound port, a fixed seed and the stored records, then ticks
 * it from an input script. On each tick the driver makes the input, the session takes it, and the
 * trace and the caller's observer watch the same loop.
 */
#include "headless/runner.h"
#include "headless/trace.h"
#include "scripts/input_script.h"
#include "session/play_stack.h"
#include "settings/pack_records.h"
#include "settings/settings_file.h"

namespace gyre {

headless_result run_headless(const headless_options& o) {
    recording_sound sound;
    const auto storage =
        records_of(o.played ? o.played->info.id : "", open_settings(o.data_dir, o.no_data_dir));
    fixed_seed seeds(o.seed);
    // Declared, like the ports above, before the game, so they are destroyed after it.
    const game_key_names own_names;
    // The demos take their seeds from the run's own, never from the world's.
    std::optional<attract_plan> demos;
    if (o.attract) demos = attract_plan{std::make_unique<fixed_seed>(o.seed), nullptr, nullptr};
    play_plan plan{.ports = services{sound, *storage, seeds},
                   .cues = sound,
                   .settings = *storage,
                   .names = o.names ? *o.names : own_names,
                   .warnings = o.errors,
                   .only_attack = o.only_attack,
                   .played = o.played,
                   .autopilot = o.autopilot,
                   .attract = std::move(demos)};
    play_stack game(std::move(plan));
    script_driver driver(o.input);
    std::optional<trace_observer> trace;
    std::vector<step_observer*> seen;
    // The trace goes first in the list; the pointer stays good because the optional is never
    // filled again.
    if (o.trace) seen.push_back(&trace.emplace(*o.trace, o.trace_entities));
    if (o.observer) seen.push_back(o.observer);
    game_session& session = game.session();
    const loop_run ran = observe_ticks(o.steps,
                                       [&](std::uint64_t t) {
                                           const bool stepped =
                                               session.tick(driver.next(t, game.game()));
                                           return tick_done{stepped, session.quit_requested()};
                                       },
                                       {game.game(), sound, &session, seen});
    // A failed trace stream can end the loop too, so only the caller's observer counts as stopping
    // it; the first test keeps null from matching a null observer.
    return {ran.ticks, ran.stopped_by && ran.stopped_by == o.observer};
}

} // namespace gyre
