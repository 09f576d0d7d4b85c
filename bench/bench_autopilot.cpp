// The autopilot over a long session whose script clicks the play button every 97 steps, so
// runs start and end and the marker is dragged to angles that are not whole: what it keeps
// stays bounded by its look-ahead. The heap held as each run starts (the field cleared, the
// look-ahead not yet made) is what a session keeps from step to step: its mean over the second
// half of the session against the first says whether it grows. The largest heap of any step
// is reported beside it.
#include "core/sounds.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "director/play_button.h"
#include "heap_count.h"
#include "playfield/camera.h"
#include "search/autopilot.h"
#include "session/session.h"
#include <algorithm>
#include <benchmark/benchmark.h>

namespace gyre {
namespace {

void autopilot_session_clicked_every_97_steps(benchmark::State& state) {
    const auto steps = static_cast<std::uint64_t>(state.range(0));
    double early = 0, late = 0, peak = 0;
    for (auto _ : state) {
        recording_sound sound;
        no_storage storage;
        fixed_seed seeds{31};
        world w(services{sound, storage, seeds}, launch_field_builder());
        w.start();
        autopilot pilot(storage);
        const game_key_names names;
        game_session session(session_services{w, storage, sound, names, nullptr});
        session.set_steering(
            [&](world& stepped, const input_frame& in) { return pilot.next(stepped, in); });
        double first_half = 0, second_half = 0;
        int first_runs = 0, second_runs = 0;
        std::uint64_t most = 0;
        for (std::uint64_t t = 1; t <= steps; ++t) {
            tick_input in;
            // A click on the play button, where it stands on the title; in a run, a drag.
            const auto* button = w.first<play_button>();
            in.pointer = button ? button->pos() : vec2{2000, 3250};
            in.button = t % 97 == 1;
            in.released = t % 97 == 2;
            const auto* cam = w.first<camera>();
            const bool was_running = cam && cam->timer0 >= 0;
            session.tick(in);
            const std::uint64_t held = bench::heap_bytes_in_use();
            most = std::max(most, held);
            cam = w.first<camera>();
            if (was_running || !cam || cam->timer0 < 0) continue;
            // A run starts. From a tenth in, past the start-up's own allocations.
            if (t > steps / 10 && t <= steps / 2) {
                first_half += static_cast<double>(held);
                ++first_runs;
            } else if (t > steps / 2) {
                second_half += static_cast<double>(held);
                ++second_runs;
            }
        }
        early = first_runs ? first_half / first_runs : 0;
        late = second_runs ? second_half / second_runs : 0;
        peak = static_cast<double>(most);
        benchmark::DoNotOptimize(pilot.counts().plans);
    }
    state.counters["held_at_run_start_MB"] = late / (1 << 20);
    state.counters["late_to_early_held"] = early > 0 ? late / early : 0;
    state.counters["peak_heap_MB"] = peak / (1 << 20);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(autopilot_session_clicked_every_97_steps)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace gyre
