// What a tick of the title's demo costs the window's frame: the demo's step, with the input
// its steered copy ahead of it chose, and its presentation, over a whole demo from the start
// click on. The ticks come at the game's pace, as in a window, so the copy keeps its lead;
// the longest tick is what a frame must fit, reported beside the mean.
#include "core/sounds.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "session/session.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <thread>

namespace gyre {
namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto tick_time = std::chrono::microseconds(1000000 / steps_per_second);

// A session over the launch field, its title idle until a demo shows.
struct idle_title {
    recording_sound sound;
    no_storage storage;
    fixed_seed seeds{12345};
    fixed_seed demo_seeds;
    game_key_names names;
    world w{services{sound, storage, seeds}, launch_field_builder()};
    std::optional<game_session> session;
    tick_input nothing;

    explicit idle_title(std::uint64_t demo_seed) : demo_seeds(demo_seed) {
        w.start();
        session.emplace(session_services{w, storage, sound, names, nullptr});
        session->enable_attract(attract_services{launch_field_builder(), demo_seeds});
        // The title's idle ticks as fast as they go, but for the copy's head start.
        while (session->attract()->idle() < attract_idle_ticks - demo_head_start)
            session->tick(nothing);
        auto next = clock_type::now();
        while (!session->demo_shown()) {
            next += tick_time;
            std::this_thread::sleep_until(next);
            session->tick(nothing);
        }
    }
};

void demo_tick_at_the_games_pace(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        idle_title t(static_cast<std::uint64_t>(state.range(0)));
        state.ResumeTiming();
        double longest = 0, total = 0;
        int ticks = 0;
        auto next = clock_type::now();
        while (t.session->demo_shown()) {
            next += tick_time;
            std::this_thread::sleep_until(next);
            const auto began = clock_type::now();
            t.session->tick(t.nothing);
            const std::chrono::duration<double, std::milli> took = clock_type::now() - began;
            longest = std::max(longest, took.count());
            total += took.count();
            ++ticks;
        }
        state.counters["longest_ms"] = longest;
        state.counters["mean_ms"] = total / std::max(ticks, 1);
        state.counters["ticks"] = ticks;
    }
}
BENCHMARK(demo_tick_at_the_games_pace)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace gyre
