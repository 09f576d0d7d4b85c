// How long the sounds take to synthesise, next to how long the window takes to open.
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

struct window_deleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct renderer_deleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// SDL's video for one iteration, quit when it goes out of scope.
struct video_subsystem {
    bool on = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    video_subsystem() = default;
    video_subsystem(const video_subsystem&) = delete;
    video_subsystem& operator=(const video_subsystem&) = delete;
    ~video_subsystem() {
        if (on) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// What the player waits for anyway: video up, a hidden window and its renderer.
void open_window_and_renderer(benchmark::State& state) {
    for (auto _ : state) {
        video_subsystem video;
        if (!video.on) {
            state.SkipWithError("no display to open a window on");
            break;
        }
        const std::unique_ptr<SDL_Window, window_deleter> window(SDL_CreateWindow(
            "gyre", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960, 720, SDL_WINDOW_HIDDEN));
        if (!window) {
            state.SkipWithError("the window could not be created");
            break;
        }
        const std::unique_ptr<SDL_Renderer, renderer_deleter> renderer(
            SDL_CreateRenderer(window.get(), -1, 0));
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
