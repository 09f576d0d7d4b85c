// The frame benchmark: the game in a window against a bare SDL program drawing the game's own
// frames, under the same display, in one run.
//
//   gyre_frame_bench [--seconds S] [--cost-seconds C] [--idle-seconds I] [--display-seconds D]
//                    [--rounds N] [--start-rounds M] [--keep DIR] [benchmark options]
//
// First the game records its frames onto tapes (tape_shim.cpp): a busy scripted run, and the
// title left alone until its demos play. The bare program (bare_frames.cpp) plays them back
// with the same window and renderer: that is the floor, the least any program must do to
// show those frames. Then, each side by side with its floor:
//   start-up: start to first presented frame, against the bare program opening its window;
//   memory: resident memory of the busy run and of the idle title with its demos, against the
//     playback and the bare window;
//   frame cost: with nothing waiting, each second of steps of the busy run, the title and
//     the demo against the same frames played back, in rounds;
//   at vsync (a 60 Hz display whose presents wait): CPU a second against the playback's;
//   fast displays (120 and 144 Hz, presents waiting): frames a second against the playback's;
//   a frame cap of 60 where presents return at once: frames a second and frames over 1.5
//     times the median, against the bare program with the same cap.
// Displays whose presents wait are played by the shim, the same for both programs.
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
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gyre::frames;

// Steps of an idle title before its first demo: twenty seconds.
constexpr std::size_t title_steps = 20 * 60;

struct settings {
    double seconds = 60;
    double cost_seconds = 30;
    double idle_seconds = 60;
    double display_seconds = 20;
    int rounds = 3;
    int start_rounds = 5;
    std::filesystem::path keep;
};

// A figure measured in rounds: each round's game against its floor.
struct rounds_of {
    std::vector<double> game, floor;
    void add(double g, double f) {
        game.push_back(g);
        floor.push_back(f);
    }
    std::vector<double> ratios() const {
        std::vector<double> r;
        for (std::size_t i = 0; i < game.size(); ++i)
            if (floor[i] > 0) r.push_back(game[i] / floor[i]);
        return r;
    }
};

double least(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// One line of the summary: the game and its floor as min / median over the rounds, their
// ratio's min / median, and the goal the ratio is held to (0: a figure to read by).
struct summary_line {
    std::string what;
    rounds_of r;
    double goal = 0;
    bool lower_is_better = true;
};

void print_line(const summary_line& l) {
    const auto ratios = l.r.ratios();
    std::printf("  %-58s %9.3f / %9.3f  vs %9.3f / %9.3f", l.what.c_str(), least(l.r.game),
                median(l.r.game), least(l.r.floor), median(l.r.floor));
    if (ratios.empty()) {
        std::printf("\n");
        return;
    }
    std::printf("  = %5.2fx / %5.2fx", least(ratios), median(ratios));
    if (l.goal > 0) {
        const double m = median(ratios);
        const bool met = l.lower_is_better ? m <= l.goal : m >= l.goal;
        std::printf("  (goal %s %.2fx: %s)", l.lower_is_better ? "<=" : ">=", l.goal,
                    met ? "met" : "NOT met");
    }
    std::printf("\n");
}

// The frames of one scene by the second of steps they show: the game's against the playback's.
struct scene_cost {
    double game_ms = 0;       ///< the game's median frame over the scene
    double floor_ms = 0;      ///< the playback's
    double worst_ratio = 0;   ///< the scene's costliest second, game over playback
    double game_us_piece = 0; ///< the game's median frame over its pieces, microseconds
    double floor_us_piece = 0;
};

scene_cost cost_of_scene(const run_figures& game, const run_figures& floor, const tape_frames& tape,
                         std::size_t from_step, std::size_t to_step) {
    // What the tape shows at each step: its frame there and that frame's pieces.
    std::map<std::size_t, std::size_t> pieces_at;
    for (std::size_t k = 0; k < tape.step.size() && k < tape.pieces.size(); ++k)
        pieces_at[tape.step[k]] = tape.pieces[k];
    std::map<std::size_t, std::vector<double>> game_ms, floor_ms;
    std::vector<double> game_per_piece, floor_per_piece;
    for (std::size_t i = 0; i < game.frame_ms.size(); ++i) {
        const std::size_t s = game.shown[i];
        if (s < from_step || s >= to_step) continue;
        game_ms[s / 60].push_back(game.frame_ms[i]);
        if (auto it = pieces_at.find(s); it != pieces_at.end() && it->second > 0)
            game_per_piece.push_back(game.frame_ms[i] * 1000 / static_cast<double>(it->second));
    }
    for (std::size_t i = 0; i < floor.frame_ms.size(); ++i) {
        const std::size_t k = floor.shown[i];
        if (k < 1 || k > tape.step.size()) continue;
        const std::size_t s = tape.step[k - 1];
        if (s < from_step || s >= to_step) continue;
        floor_ms[s / 60].push_back(floor.frame_ms[i]);
        if (k - 1 < tape.pieces.size() && tape.pieces[k - 1] > 0)
            floor_per_piece.push_back(floor.frame_ms[i] * 1000 /
                                      static_cast<double>(tape.pieces[k - 1]));
    }
    std::vector<double> ratios, all_game, all_floor;
    for (auto& [second, ms] : game_ms) {
        auto f = floor_ms.find(second);
        // A second needs a few frames of each to be told.
        if (f == floor_ms.end() || f->second.size() < 5 || ms.size() < 5) continue;
        ratios.push_back(median(ms) / median(f->second));
        all_game.insert(all_game.end(), ms.begin(), ms.end());
        all_floor.insert(all_floor.end(), f->second.begin(), f->second.end());
    }
    scene_cost c;
    if (ratios.empty()) return c;
    c.game_ms = median(all_game);
    c.floor_ms = median(all_floor);
    c.worst_ratio = *std::max_element(ratios.begin(), ratios.end());
    c.game_us_piece = median(game_per_piece);
    c.floor_us_piece = median(floor_per_piece);
    return c;
}

// The width of the first display, to set the windows side by side on it.
int screen_width() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_Rect bounds{};
    const int w = SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.w : 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return w;
}

// The median of a run's memory samples, and of its first and last few.
double rss_median(const run_figures& f) {
    return median(f.rss_mb);
}
double rss_first(const run_figures& f, std::size_t n) {
    return median(std::vector<double>(
        f.rss_mb.begin(),
        f.rss_mb.begin() + static_cast<std::ptrdiff_t>(std::min(n, f.rss_mb.size()))));
}
double rss_last(const run_figures& f, std::size_t n) {
    return median(std::vector<double>(f.rss_mb.end() -
                                          static_cast<std::ptrdiff_t>(std::min(n, f.rss_mb.size())),
                                      f.rss_mb.end()));
}

// A run at the display's refresh of `display_hz` (0: the real display's), or with nothing
// waiting (`free`); the game busy or idle, the bare program playing `tape` or clearing.
run_setup setup(int x, double display_hz, const std::string& tape = {}, bool busy = true,
                bool free = false) {
    run_setup r;
    r.x = x;
    r.display_hz = display_hz;
    r.tape = tape;
    r.busy = busy;
    r.free = free;
    return r;
}

bool parse_settings(int argc, char** argv, settings& s, std::vector<char*>& rest) {
    const std::map<std::string, double*> reals{{"--seconds", &s.seconds},
                                               {"--cost-seconds", &s.cost_seconds},
                                               {"--idle-seconds", &s.idle_seconds},
                                               {"--display-seconds", &s.display_seconds}};
    const std::map<std::string, int*> counts{{"--rounds", &s.rounds},
                                             {"--start-rounds", &s.start_rounds}};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && reals.count(a)) {
            *reals.at(a) = std::atof(argv[++i]);
        } else if (i + 1 < argc && counts.count(a)) {
            *counts.at(a) = std::atoi(argv[++i]);
        } else if (a == "--keep" && i + 1 < argc) {
            s.keep = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    return s.seconds > 0 && s.cost_seconds > 0 && s.idle_seconds > 0 && s.display_seconds > 0 &&
           s.rounds > 0 && s.start_rounds > 0;
}

} // namespace

int main(int argc, char** argv) {
    settings s;
    std::vector<char*> rest{argv[0]};
    if (!parse_settings(argc, argv, s, rest)) {
        std::cerr << "gyre_frame_bench: the times and the rounds must be positive\n";
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "gyre_frame_bench: no display; run it under xvfb-run (make bench-frames "
                     "does)\n";
        return 1;
    }
    const run_paths paths = default_paths(s.keep);
    const int screen_w = screen_width();
    if (screen_w < 3 * 1280)
        std::fprintf(stderr,
                     "gyre_frame_bench: the screen is %d pixels wide; windows side by side "
                     "overlap, and one partly hidden may draw less\n",
                     screen_w);
    const int right = std::max(0, screen_w - 1280), middle = std::max(0, screen_w / 2 - 640);
    const std::string busy_tape = (paths.work / "busy.tape").string();
    const std::string idle_tape = (paths.work / "idle.tape").string();
    const double idle_cost_seconds = static_cast<double>(title_steps) / 60 + s.cost_seconds / 2;
    std::vector<summary_line> lines;
    tape_frames busy_frames, idle_frames;
    std::string failed;
    const auto check = [&](const std::vector<run_figures>& f) {
        for (const auto& r : f)
            if (!r.error.empty()) failed = r.error;
        return failed.empty();
    };

    // The tapes, each as long as the longest run that plays it back, recorded on a display of
    // 60 Hz: one frame a step.
    const auto record = [&] {
        const run_setup busy = setup(0, 60, busy_tape);
        const run_setup idle = setup(right, 60, idle_tape, false);
        const double longest = std::max({s.seconds, s.cost_seconds, s.idle_seconds,
                                         idle_cost_seconds, s.display_seconds}) +
                               2;
        if (!check(run_together(
                {game_program(paths, busy, "busy-tape"), game_program(paths, idle, "idle-tape")},
                longest)))
            return;
        busy_frames = read_tape_frames(busy_tape, paths.work / "busy-tape.log");
        idle_frames = read_tape_frames(idle_tape, paths.work / "idle-tape.log");
    };

    // Start to the first present, the game on its title against the bare window, in turns;
    // the game's first start fills its caches and is not counted.
    const auto start_up = [&] {
        summary_line l{"start to first present (ms)", {}, 1.3};
        const run_setup idle = setup(-1, 0, {}, false);
        const program game = game_program(paths, idle, "start");
        const program bare = bare_program(paths, run_setup{}, 30, "start-bare");
        time_to_first_present(paths, game);
        for (int k = 0; k < s.start_rounds; ++k) {
            const auto g = time_to_first_present(paths, game);
            const auto b = time_to_first_present(paths, bare);
            if (!g || !b) {
                failed = "a program did not present its first frame within 30 seconds";
                return;
            }
            l.r.add(*g, *b);
        }
        lines.push_back(l);
    };

    // At vsync on a 60 Hz display: the busy run, its playback and the bare window.
    const auto at_vsync = [&] {
        const auto f = run_together(
            {game_program(paths, setup(0, 60), "vsync"),
             bare_program(paths, setup(middle, 60, busy_tape), s.seconds + warm_up_seconds + 1,
                          "vsync-playback"),
             bare_program(paths, setup(right, 60), s.seconds + warm_up_seconds + 1, "vsync-clear")},
            s.seconds);
        if (!check(f)) return;
        summary_line cpu{"busy run at vsync: CPU a second", {}, 1.2};
        cpu.r.add(f[0].cpu_per_second, f[1].cpu_per_second);
        summary_line rss{"busy run: resident MB, against its playback", {}, 1.3};
        rss.r.add(rss_median(f[0]), rss_median(f[1]));
        summary_line window{"busy run: resident MB, against the bare window", {}};
        window.r.add(rss_median(f[0]), rss_median(f[2]));
        summary_line fps{"busy run at vsync: frames a second", {}};
        fps.r.add(f[0].frames_per_second, f[1].frames_per_second);
        lines.insert(lines.end(), {cpu, rss, window, fps});
        std::printf("Game at vsync over %.0f s: %.3f steps a second, %zu frames, %zu with no "
                    "step, %zu with two or more\n",
                    f[0].log_seconds, f[0].steps_per_second, f[0].frames, f[0].frames_without_step,
                    f[0].frames_with_two_steps);
    };

    // The idle title and its demos at vsync, for their memory over time.
    const auto idle_memory = [&] {
        const auto f =
            run_together({game_program(paths, setup(0, 60, {}, false), "idle"),
                          bare_program(paths, setup(middle, 60, idle_tape),
                                       s.idle_seconds + warm_up_seconds + 1, "idle-playback"),
                          bare_program(paths, setup(right, 60),
                                       s.idle_seconds + warm_up_seconds + 1, "idle-clear")},
                         s.idle_seconds);
        if (!check(f)) return;
        summary_line rss{"idle title with demos: peak resident MB, against playback", {}, 1.3};
        const auto peak = [](const run_figures& r) {
            return r.rss_mb.empty() ? 0 : *std::max_element(r.rss_mb.begin(), r.rss_mb.end());
        };
        rss.r.add(peak(f[0]), peak(f[1]));
        summary_line window{"idle title with demos: peak resident MB, against bare window", {}};
        window.r.add(peak(f[0]), peak(f[2]));
        summary_line flat{"idle title with demos: last 10 s against the first 10 s (MB)", {}};
        flat.r.add(rss_last(f[0], 10), rss_first(f[0], 10));
        summary_line cpu{"idle title with demos at vsync: CPU a second", {}, 1.2};
        cpu.r.add(f[0].cpu_per_second, f[1].cpu_per_second);
        lines.insert(lines.end(), {rss, window, flat, cpu});
    };

    // With nothing waiting: each scene's seconds against the same frames played back, in
    // rounds side by side.
    const auto frame_cost = [&] {
        summary_line busy{"busy run, no vsync: frame ms", {}, 1.3};
        summary_line busy_worst{"busy run, no vsync: its costliest second (ratio)", {}, 1.3};
        summary_line title{"title, no vsync: frame ms", {}, 1.3};
        summary_line title_worst{"title, no vsync: its costliest second (ratio)", {}, 1.3};
        summary_line demo{"demo, no vsync: frame ms", {}, 1.3};
        summary_line demo_worst{"demo, no vsync: its costliest second (ratio)", {}, 1.3};
        summary_line busy_piece{"busy run, no vsync: microseconds a piece", {}};
        summary_line title_piece{"title, no vsync: microseconds a piece", {}};
        const auto add = [](summary_line& m, summary_line& w, const scene_cost& c) {
            m.r.add(c.game_ms, c.floor_ms);
            w.r.add(c.worst_ratio, 1);
        };
        for (int k = 0; k < s.rounds; ++k) {
            const auto b = run_together(
                {game_program(paths, setup(0, 0, {}, true, true), "free-busy"),
                 bare_program(paths, setup(right, 0, busy_tape, true, true),
                              s.cost_seconds + warm_up_seconds + 1, "free-busy-playback")},
                s.cost_seconds);
            if (!check(b)) return;
            const scene_cost bc = cost_of_scene(b[0], b[1], busy_frames, 60, SIZE_MAX);
            add(busy, busy_worst, bc);
            busy_piece.r.add(bc.game_us_piece, bc.floor_us_piece);
            const auto i = run_together(
                {game_program(paths, setup(0, 0, {}, false, true), "free-idle"),
                 bare_program(paths, setup(right, 0, idle_tape, true, true),
                              idle_cost_seconds + warm_up_seconds + 1, "free-idle-playback")},
                idle_cost_seconds);
            if (!check(i)) return;
            const scene_cost tc = cost_of_scene(i[0], i[1], idle_frames, 60, title_steps);
            add(title, title_worst, tc);
            title_piece.r.add(tc.game_us_piece, tc.floor_us_piece);
            const scene_cost dc =
                cost_of_scene(i[0], i[1], idle_frames, title_steps + 60, SIZE_MAX);
            add(demo, demo_worst, dc);
        }
        lines.insert(lines.end(), {busy, busy_worst, title, title_worst, demo, demo_worst,
                                   busy_piece, title_piece});
    };

    // Displays faster than the game's steps, whose presents wait.
    const auto fast_displays = [&] {
        for (const double hz : {120.0, 144.0}) {
            const auto f = run_together(
                {game_program(paths, setup(0, hz), "fast"),
                 bare_program(paths, setup(right, hz, busy_tape),
                              s.display_seconds + warm_up_seconds + 1, "fast-playback")},
                s.display_seconds);
            if (!check(f)) return;
            summary_line l{"busy run on a " + std::to_string(static_cast<int>(hz)) +
                               " Hz display: frames a second",
                           {},
                           0.99,
                           false};
            l.r.add(f[0].frames_per_second, f[1].frames_per_second);
            lines.push_back(l);
        }
    };

    // A cap of 60 where presents return at once.
    const auto capped = [&] {
        run_setup game = setup(0, 0, {}, true, true), bare = setup(right, 0, {}, true, true);
        game.fps_cap = bare.fps_cap = 60.0;
        const auto f = run_together(
            {game_program(paths, game, "cap"),
             bare_program(paths, bare, s.display_seconds + warm_up_seconds + 1, "cap-bare")},
            s.display_seconds);
        if (!check(f)) return;
        summary_line fps{"--fps-cap 60, presents at once: frames a second", {}, 0.99, false};
        fps.r.add(f[0].frames_per_second, f[1].frames_per_second);
        summary_line jitter{"--fps-cap 60: frames over 1.5x the median", {}};
        jitter.r.add(static_cast<double>(f[0].long_frames), static_cast<double>(f[1].long_frames));
        lines.insert(lines.end(), {fps, jitter});
    };

    const std::vector<std::pair<const char*, std::function<void()>>> stages{
        {"record_tapes", record},   {"start_up", start_up},
        {"at_vsync", at_vsync},     {"idle_title_with_demos", idle_memory},
        {"frame_cost", frame_cost}, {"fast_displays", fast_displays},
        {"frame_cap", capped}};
    for (const auto& [name, run] : stages)
        benchmark::RegisterBenchmark(name,
                                     [&run = run, &failed](benchmark::State& st) {
                                         for (auto _ : st) {
                                             if (failed.empty()) run();
                                             if (!failed.empty()) st.SkipWithError(failed.c_str());
                                         }
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    int bench_argc = static_cast<int>(rest.size());
    benchmark::Initialize(&bench_argc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nThe game against its floor: game min / median  vs  floor min / median  = "
                "ratio min / median\n");
    for (const summary_line& l : lines) print_line(l);
    if (!failed.empty()) std::printf("Not measured: %s\n", failed.c_str());
    if (s.keep.empty()) std::filesystem::remove_all(paths.work);
    return failed.empty() ? 0 : 1;
}
