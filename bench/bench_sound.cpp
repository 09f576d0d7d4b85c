// How long the sounds take to synthesise, next to how long the window takes to open.
#include "platform/sdl_handles.h"
#include "platform/synth.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void synthesise_all_twelve(benchmark::State& state) {
    for (auto _ : state) {
        auto sounds = gyre::synthesise_sounds();
        benchmark::DoNotOptimize(sounds.data());
    }
}
BENCHMARK(synthesise_all_twelve)->Unit(benchmark::kMillisecond);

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
