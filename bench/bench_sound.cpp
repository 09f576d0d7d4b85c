// How long the sounds and the bed take to synthesise, next to how long the window takes to
// open; what a step of the offline mix costs, and that a long mix takes no more memory.
#include "platform/sdl_handles.h"
#include "sound/mix.h"
#include "sound/offline_mix.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include <SDL.h>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void synthesise_all_twelve(benchmark::State& state) {
    for (auto _ : state) {
        auto sounds = gyre::synthesise_sounds();
        benchmark::DoNotOptimize(sounds.data());
    }
}
BENCHMARK(synthesise_all_twelve)->Unit(benchmark::kMillisecond);

// Made after the sounds, while the window opens; the game plays on without it until then.
void synthesise_the_bed(benchmark::State& state) {
    for (auto _ : state) {
        auto bed = gyre::synthesise_bed();
        benchmark::DoNotOptimize(bed.layers[0].data());
    }
}
BENCHMARK(synthesise_the_bed)->Unit(benchmark::kMillisecond);

// The bed the mix benchmarks share, made once.
const gyre::music_bed& the_bed() {
    static const auto bed = gyre::synthesise_bed();
    return bed;
}

// The live mix's own work per sample on the audio thread: the fourth phase's bed, the ducking
// and the ceiling over a busy cue bus.
void live_mix_per_sample(benchmark::State& state) {
    gyre::bed_player player(the_bed());
    player.set_section(gyre::music_section::phase_4);
    gyre::master_bus bus;
    float cue = 0;
    for (auto _ : state) {
        cue = 0.6f * (cue + 0.37f) - std::floor(0.6f * (cue + 0.37f));
        benchmark::DoNotOptimize(bus.tick(cue - 0.5f, player.tick()));
    }
}
BENCHMARK(live_mix_per_sample);

// The largest the process has been, in megabytes.
double peak_resident_mb() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;
}

// An offline mix of a long run: a cue every beat, a bar's worth of the loudest at every drop,
// the bed in the fourth phase. Its memory stays where the sounds and the bed put it however
// long the run: the mix goes to the file step by step. The file is written and removed.
void offline_mix_of_a_run(benchmark::State& state) {
    static const auto sounds = [] {
        auto made = gyre::synthesise_sounds();
        made.push_back(gyre::synthesise_death());
        return made;
    }();
    const auto& bed = the_bed();
    const auto steps = static_cast<std::uint64_t>(state.range(0));
    const auto file = std::filesystem::temp_directory_path() /
                      ("gyre_bench_mix_" + std::to_string(::getpid()) + ".wav");
    constexpr std::array<const char*, 4> beat{"kick", "dubstep_growl_short", "snare",
                                              "dubstep_growl_short"};
    for (auto _ : state) {
        gyre::offline_mix mix(sounds, &bed);
        if (auto opened = mix.open(file); !opened) {
            state.SkipWithError(opened.error().c_str());
            break;
        }
        for (std::uint64_t s = 1; s <= steps; ++s) {
            if (s % 25 == 0) mix.play(beat[(s / 25) % beat.size()]);
            if (s % 400 == 0) mix.play("drop_stab_1");
            mix.set_volumes(1, 1, 1);
            gyre::music_frame f;
            f.step = s;
            f.section = gyre::music_section::phase_4;
            f.step_in_bar = static_cast<int>(s % 100);
            f.bar = static_cast<int>(s / 100 % 4);
            mix.music(f);
            if (auto mixed = mix.end_step(); !mixed) {
                state.SkipWithError(mixed.error().c_str());
                break;
            }
        }
        if (auto finished = mix.finish(); !finished) state.SkipWithError(finished.error().c_str());
        std::filesystem::remove(file);
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    state.counters["peak_resident_MB"] = peak_resident_mb();
}
BENCHMARK(offline_mix_of_a_run)->Arg(3000)->Arg(300000)->Iterations(1)->Unit(benchmark::kSecond);

// What the player waits for anyway: video up, a hidden window and its renderer.
void open_window_and_renderer(benchmark::State& state) {
    for (auto _ : state) {
        // SDL's video for one iteration, quit when it goes out of scope.
        const auto video = gyre::sdl_subsystem::open(SDL_INIT_VIDEO);
        if (!video) {
            state.SkipWithError("no display to open a window on");
            break;
        }
        const gyre::window_ptr window(SDL_CreateWindow(
            "gyre", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960, 720, SDL_WINDOW_HIDDEN));
        if (!window) {
            state.SkipWithError("the window could not be created");
            break;
        }
        const gyre::renderer_ptr renderer(SDL_CreateRenderer(window.get(), -1, 0));
        if (!renderer) {
            state.SkipWithError("the renderer could not be created");
            break;
        }
        benchmark::DoNotOptimize(renderer.get());
    }
}
BENCHMARK(open_window_and_renderer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
