// The frame benchmark: the game in a window on a scripted busy run, and a bare SDL program of
// its own, under the same display, for a given time.
//
//   gyre_frame_bench [--seconds S] [--cost-seconds C] [--keep DIR] [benchmark options]
//
// At the display's refresh (vertical sync on) it runs side by side the game, a bare clear and
// present, and the bare program drawing as much as the game's average frame (as many quads,
// as many pixels): frame times, CPU a second, and the game's steps a second and frames with
// no step and with two.
// With nothing waiting for the display it measures what a frame costs, side by side again
// and in three rounds: the game's busiest frames against the bare program drawing that many
// textured quads of the same size.
#include "frames/frame_runs.h"
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gyre::frames;

struct settings {
    double seconds = 60;
    double cost_seconds = 30;
    std::filesystem::path keep;
};

// The results, for the comparison at the end.
struct results {
    std::optional<run_figures> game_vsync, clear_vsync, quads_vsync, game_free, quads_free;
    frame_content content;
};

void report(benchmark::State& state, const run_figures& f) {
    state.counters["frame_ms_median"] = f.frame_ms_median;
    state.counters["frame_ms_p99"] = f.frame_ms_p99;
    state.counters["cpu_per_s"] = f.cpu_per_second;
    if (f.steps_per_second > 0) {
        state.counters["steps_per_s"] = f.steps_per_second;
        state.counters["frames_0_steps"] = static_cast<double>(f.frames_without_step);
        state.counters["frames_2_steps"] = static_cast<double>(f.frames_with_two_steps);
    }
    if (f.busiest_ms_median > 0) state.counters["busiest_ms_median"] = f.busiest_ms_median;
}

// The width of the first display, to set the windows side by side on it.
int screen_width() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_Rect bounds{};
    const int w = SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.w : 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return w;
}

template <class Run>
void measure(benchmark::State& state, std::optional<run_figures>& into, Run run) {
    for (auto _ : state) {
        auto figures = run();
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            return;
        }
        state.SetIterationTime(figures.wall_seconds);
        report(state, figures);
        into = std::move(figures);
    }
}

// One comparison; a goal of 0 is a figure to read the others by, with no goal of its own.
void print_ratio(const char* what, double game, double bare, double goal = 0) {
    const double ratio = game / bare;
    std::printf("  %-52s %8.3f / %8.3f = %5.2fx", what, game, bare, ratio);
    if (goal > 0)
        std::printf("  (goal at most %.1fx: %s)", goal, ratio <= goal ? "met" : "NOT met");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    settings s;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--seconds" || a == "--cost-seconds" || a == "--keep") && i + 1 < argc) {
            const char* v = argv[++i];
            if (a == "--seconds") s.seconds = std::atof(v);
            if (a == "--cost-seconds") s.cost_seconds = std::atof(v);
            if (a == "--keep") s.keep = v;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (s.seconds <= 0 || s.cost_seconds <= 0) {
        std::cerr << "gyre_frame_bench: --seconds and --cost-seconds take a positive time\n";
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "gyre_frame_bench: no display; run it under xvfb-run (make bench-frames "
                     "does)\n";
        return 1;
    }
    const run_paths paths = default_paths(s.keep);
    results r;
    // What the game's frames draw, from the same run played headless.
    r.content =
        find_frame_content(paths, s.cost_seconds + warm_up_seconds, s.seconds + warm_up_seconds);

    // At vsync the three run side by side, each window beside the others where the screen
    // is wide enough: the same display, the same machine, the same seconds.
    const int screen_w = screen_width();
    if (screen_w < 3 * 1280)
        std::fprintf(stderr,
                     "gyre_frame_bench: the screen is %d pixels wide; the three windows "
                     "at vsync overlap, and one partly hidden may draw less\n",
                     screen_w);
    // Programs run side by side, when the first of their rows asks for them; in rounds, where
    // one round alone could catch a burst of other work, and then the round of the median
    // score stands for them all.
    struct group {
        bool ran = false;
        std::function<std::vector<program>()> programs;
        double seconds = 0;
        std::vector<std::optional<run_figures>*> into;
        int rounds = 1;
        std::function<double(std::vector<run_figures>&)> score = [](auto&) { return 0.0; };
        std::vector<double> scores;
    };
    const auto run_group = [](group& g) {
        std::vector<std::vector<run_figures>> rounds;
        for (int k = 0; k < g.rounds; ++k) {
            rounds.push_back(run_together(g.programs(), g.seconds));
            g.scores.push_back(g.score(rounds.back()));
        }
        std::vector<std::size_t> order(rounds.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return g.scores[a] < g.scores[b]; });
        const auto& chosen = rounds[order[order.size() / 2]];
        for (std::size_t i = 0; i < chosen.size(); ++i) *g.into[i] = chosen[i];
    };
    const auto row = [&](const char* name, group& g, std::optional<run_figures>& into) {
        benchmark::RegisterBenchmark(name,
                                     [&g, &into, &run_group](benchmark::State& st) {
                                         if (!g.ran) {
                                             g.ran = true;
                                             run_group(g);
                                         }
                                         measure(st, into, [&] { return *into; });
                                     })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    // At vsync: the game, a clear and present, and the game's average frame.
    group at_vsync;
    at_vsync.programs = [&] {
        return std::vector<program>{
            game_program(paths, true, "vsync"), bare_program(paths, true, 0, 0, 0, "clear"),
            bare_program(paths, true, static_cast<int>(std::lround(r.content.mean_quads)),
                         r.content.mean_size, std::max(0, screen_w - 1280), "quads_vsync")};
    };
    at_vsync.seconds = s.seconds;
    at_vsync.into = {&r.game_vsync, &r.clear_vsync, &r.quads_vsync};
    row("game_busy_run/vsync", at_vsync, r.game_vsync);
    row("bare_clear_and_present/vsync", at_vsync, r.clear_vsync);
    row("bare_average_frame/vsync", at_vsync, r.quads_vsync);
    // With nothing waiting for the display: the game and its busiest frame, each spending
    // every core it can get; side by side, each gets the same share of a machine that other
    // work may be using too.
    group free_running;
    free_running.programs = [&] {
        return std::vector<program>{game_program(paths, false, "free"),
                                    bare_program(paths, false, r.content.busiest_quads,
                                                 r.content.busiest_size, 0, "quads_free")};
    };
    free_running.seconds = s.cost_seconds;
    free_running.into = {&r.game_free, &r.quads_free};
    free_running.rounds = 3;
    free_running.score = [&](std::vector<run_figures>& f) {
        if (!f[0].error.empty() || !f[1].error.empty()) return 0.0;
        f[0].busiest_ms_median = busiest_frames_median(f[0], r.content);
        return f[0].busiest_ms_median / f[1].frame_ms_median;
    };
    row("game_busy_run/no_vsync", free_running, r.game_free);
    row("bare_busiest_frame/no_vsync", free_running, r.quads_free);

    int bench_argc = static_cast<int>(rest.size());
    benchmark::Initialize(&bench_argc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nThe game's busiest frame shows %d quads of about %.0f pixels a side; its "
                "average frame %.0f quads of about %.0f.\n",
                r.content.busiest_quads, r.content.busiest_size, r.content.mean_quads,
                r.content.mean_size);
    if (r.game_vsync) {
        const run_figures& g = *r.game_vsync;
        std::printf("Game at vsync over %.0f s: %.3f steps a second (%.3f%% off 60), %zu frames, "
                    "%zu with no step, %zu with two or more\n",
                    g.log_seconds, g.steps_per_second, (g.steps_per_second / 60 - 1) * 100,
                    g.frames, g.frames_without_step, g.frames_with_two_steps);
    }
    std::printf("Ratios, game / bare program:\n");
    if (r.game_vsync && r.clear_vsync)
        print_ratio("CPU a second at vsync, against clear and present",
                    r.game_vsync->cpu_per_second, r.clear_vsync->cpu_per_second, 2.0);
    if (r.game_vsync && r.quads_vsync)
        print_ratio("CPU a second at vsync, against the average frame (floor)",
                    r.game_vsync->cpu_per_second, r.quads_vsync->cpu_per_second);
    if (r.game_vsync && r.clear_vsync)
        print_ratio("frame time median at vsync (ms)", r.game_vsync->frame_ms_median,
                    r.clear_vsync->frame_ms_median);
    if (r.game_vsync && r.clear_vsync)
        print_ratio("frame time p99 at vsync (ms)", r.game_vsync->frame_ms_p99,
                    r.clear_vsync->frame_ms_p99);
    if (r.game_free && r.quads_free) {
        print_ratio("busiest frame, no vsync (ms), the median round",
                    r.game_free->busiest_ms_median, r.quads_free->frame_ms_median, 1.3);
        std::printf("    its rounds:");
        for (const double ratio : free_running.scores) std::printf(" %.2fx", ratio);
        std::printf("\n");
    }
    return 0;
}
