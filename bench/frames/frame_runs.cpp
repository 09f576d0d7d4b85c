/*
 * Runs programs side by side for a set time and turns their CPU use and frame logs into figures. A
 * run starts every program, lets them warm up, reads each one's CPU clock at both ends of the
 * measured span, ends them with SIGTERM, and only then reads the logs they left. Separately, the
 * busy run is replayed without a window, from the same seed and input script, to count the sprites
 * each step draws. The step number joins the two: a logged frame carries the steps run so far,
 * which index the replay's counts.
 */
#include "frames/frame_runs.h"
#include "core/field.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "pacing/frame_log.h"
#include "presentation/view.h"
#include "scripts/input_script.h"
#include "search/autopilot.h"
#include "session/session.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace gyre::frames {

namespace {

// The busy run's seed, the same for the headless run that finds what its frames draw.
constexpr std::uint64_t busy_seed = 7;
// The window both programs open.
constexpr double window_width = 1280;

// A file that cannot be opened gives an empty string, not an error; callers find out when the text
// does not parse.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// CPU seconds a process has used so far, all its threads together.
double cpu_seconds(pid_t pid) {
    // Returns -1 when the process has no readable entry, which run_together tells apart from a
    // real reading by its sign.
    const std::string text = read_text("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the program's name, which may itself hold spaces: state is the
    // third field, user and system time the fourteenth and fifteenth.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the parenthesis and the space after it puts the third field at f[0], so field n is
    // f[n - 3]: the fourteenth and fifteenth are f[11] and f[12].
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() < 13) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::stod(f[11]) + std::stod(f[12])) / ticks;
}

// Starts a program with these arguments and the environment with these settings added.
pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            std::string& error) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // An inherited variable that is also in env is left out, so the child sees one value for
        // each added name.
        if (!env.count(v.substr(0, v.find('=')))) vars.push_back(v);
    }
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    // The pointers lead into the strings of args and vars, so vars must be complete by here:
    // growing it later could move its strings and leave envp dangling.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        error = "cannot start " + args[0];
        return -1;
    }
    return pid;
}

// Takes its values by copy because nth_element reorders them. The index is rounded down without
// interpolating: the 0.5 share of four values is at 1.5, so the second smallest is returned. No
// values give 0.
double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// The figures of a frame log.
void read_frame_log(const std::filesystem::path& log, const std::string& who, run_figures& r) {
    const auto parsed = parse_frame_log(read_text(log));
    if (!parsed || parsed->size() < 2) {
        r.error = "no frame log from " + who + (parsed ? "" : ": " + parsed.error());
        return;
    }
    const auto& lines = *parsed;
    r.frames = lines.size();
    r.log_seconds = lines.back().ms / 1000;
    std::size_t steps = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        steps += static_cast<std::size_t>(lines[k].steps);
        // The first line has no frame before it to measure from, but its steps are already in the
        // total.
        if (k == 0) continue;
        if (lines[k].steps == 0) ++r.frames_without_step;
        if (lines[k].steps >= 2) ++r.frames_with_two_steps;
        // The first second is the program starting up, not its frames.
        if (lines[k].ms < 1000) continue;
        // A frame's time is the gap since the line before. step_of grows in step with frame_ms and
        // holds the total including this frame: lines with 1, 1, 0 and 2 steps have totals 1, 2, 2
        // and 4.
        r.frame_ms.push_back(lines[k].ms - lines[k - 1].ms);
        r.step_of.push_back(steps);
    }
    if (steps > 0) r.steps_per_second = static_cast<double>(steps - 1) / r.log_seconds;
    r.frame_ms_median = percentile(r.frame_ms, 0.5);
    r.frame_ms_p99 = percentile(r.frame_ms, 0.99);
}

} // namespace

// Blocks for the warm-up plus the given seconds, and until every program has exited. Results are
// in the order of the programs, and a result with its error set has no figures to use.
std::vector<run_figures> run_together(const std::vector<program>& programs, double seconds) {
    using clock = std::chrono::steady_clock;
    std::vector<run_figures> r(programs.size());
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // A log left by an earlier run must go first, or a program that wrote none would be given
        // the old figures.
        std::filesystem::remove(programs[i].log);
        pids.push_back(spawn(programs[i].args, programs[i].env, r[i].error));
    }
    const auto started = clock::now();
    // A program that ended before the measurement did spoils it; the others are ended.
    const auto any_ended = [&] {
        bool ended = false;
        for (std::size_t i = 0; i < pids.size(); ++i) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child still runs. Once it returns the pid
            // the child is reaped, so the entry becomes -1 and end_all cannot signal a number the
            // system may have reused.
            if (pids[i] < 0 || waitpid(pids[i], &status, WNOHANG) != pids[i]) continue;
            r[i].error = programs[i].args[0] + " ended before the measurement did (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
            pids[i] = -1;
            ended = true;
        }
        // The search also finds programs that never started and those found ended by an earlier
        // call.
        return ended || std::find(pids.begin(), pids.end(), -1) != pids.end();
    };
    const auto end_all = [&] {
        // All are signalled before any is waited for, so they shut down at the same time rather
        // than one after another.
        for (const pid_t pid : pids)
            if (pid > 0) kill(pid, SIGTERM);
        for (const pid_t pid : pids) {
            int status = 0;
            if (pid > 0) waitpid(pid, &status, 0);
        }
    };
    std::this_thread::sleep_until(started + std::chrono::duration<double>(warm_up_seconds));
    std::vector<double> cpu0, cpu1;
    // If any program is gone, cpu0 stays empty, which also keeps cpu1 empty; the size check below
    // then fails the remaining programs.
    if (!any_ended())
        for (const pid_t pid : pids) cpu0.push_back(cpu_seconds(pid));
    const auto from = clock::now();
    std::this_thread::sleep_until(from + std::chrono::duration<double>(seconds));
    if (!cpu0.empty() && !any_ended())
        for (const pid_t pid : pids) cpu1.push_back(cpu_seconds(pid));
    const auto to = clock::now();
    // Ended as a window manager would: the programs write their frame logs out as they go.
    end_all();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // The program's own error says more than the general one below, so it is kept.
        if (!r[i].error.empty()) continue;
        if (cpu1.size() != pids.size()) {
            r[i].error = "another program of the run ended early";
            continue;
        }
        if (cpu0[i] < 0 || cpu1[i] < 0) {
            r[i].error = "cannot read the CPU time of " + programs[i].args[0];
            continue;
        }
        r[i].wall_seconds = std::chrono::duration<double>(to - from).count();
        // CPU seconds per second of wall time: going from 2 to 5 over 10 seconds gives 0.3.
        // Several busy threads can take it above 1.
        r[i].cpu_per_second = (cpu1[i] - cpu0[i]) / r[i].wall_seconds;
        read_frame_log(programs[i].log, programs[i].args[0], r[i]);
    }
    return r;
}

run_figures run_alone(const program& p, double seconds) {
    return run_together({p}, seconds).front();
}

run_paths default_paths(const std::filesystem::path& keep) {
    run_paths p{GYRE_BINARY, GYRE_BARE_FRAMES, GYRE_BUSY_SCRIPT, keep};
    // Without a directory to keep, the process id in the name keeps benchmarks running at once
    // apart.
    if (p.work.empty())
        p.work = std::filesystem::temp_directory_path() /
                 ("gyre-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(p.work);
    return p;
}

frame_content find_frame_content(const run_paths& paths, double busiest_seconds,
                                 double mean_seconds) {
    frame_content c;
    recording_sound sound;
    no_storage storage;
    fixed_seed seeds(busy_seed);
    world w(services{sound, storage, seeds}, launch_field_builder());
    w.start();
    // Ticked through a session, as the window does, which draws the session's scene: the
    // presentation pass's picture of each step, rims and all.
    const game_key_names names;
    game_session session(session_services{w, storage, sound, names, nullptr});
    auto parsed = parse_input_script(read_text(paths.script), names);
    script_driver script(parsed ? std::move(*parsed) : std::vector<script_event>{});
    const auto busiest_steps = static_cast<std::uint64_t>(busiest_seconds * steps_per_second);
    const auto mean_steps = static_cast<std::uint64_t>(mean_seconds * steps_per_second);
    // The window is as wide as the view's picture: this many window pixels a field pixel.
    const double k = window_width / view_width;
    double all_quads = 0, all_area = 0;
    // Steps count from 1, so step s lands in quads_by_step[s - 1]. The loop covers the longer of
    // the two spans, and each figure takes only the steps within its own.
    for (std::uint64_t s = 1; s <= std::max(busiest_steps, mean_steps); ++s) {
        session.tick(script.next(s, w));
        const frame& picture = session.scene();
        int drawn = 0;
        double area = 0;
        const view_turn turn(picture.view);
        for (const world_item& it : picture.items) {
            // What the renderer draws: the artwork that shows.
            if (!it.sprite || it.alpha <= 0 || outside_view(turn.view, item_corners(turn, it)))
                continue;
            ++drawn;
            // The scales are taken without sign, since a negative one would subtract area. k
            // applies once for each axis: were it 2, a 32 by 16 sprite at scale 1 would cover 2048
            // window pixels.
            area += it.sprite->width * std::fabs(it.scale_x) * it.sprite->height *
                    std::fabs(it.scale_y) * k * k;
        }
        c.quads_by_step.push_back(drawn);
        // The strict comparison keeps the earliest of equally busy steps.
        if (s <= busiest_steps && drawn > c.busiest_quads) {
            c.busiest_quads = drawn;
            // The side of a square with the step's mean area: 4 sprites covering 10000 pixels give
            // 50.
            c.busiest_size = std::sqrt(area / drawn);
        }
        if (s <= mean_steps) {
            all_quads += drawn;
            all_area += area;
        }
    }
    if (mean_steps > 0 && all_quads > 0) {
        c.mean_quads = all_quads / static_cast<double>(mean_steps);
        // Averaged over sprites, not steps, so crowded steps weigh more.
        c.mean_size = std::sqrt(all_area / all_quads);
    }
    return c;
}

program game_program(const run_paths& paths, bool vsync, const std::string& tag) {
    const auto data = paths.work / (tag + "-data");
    // Each run starts with an empty data directory, so nothing saved by an earlier one changes it.
    // Programs running together therefore need different tags, which also name their logs.
    std::filesystem::remove_all(data);
    program p;
    p.log = paths.work / (tag + ".log");
    p.args = {paths.game.string(),   "--seed",      std::to_string(busy_seed),
              "--data-dir",          data.string(), "--input",
              paths.script.string(), "--frame-log", p.log.string()};
    p.env.emplace("SDL_AUDIODRIVER", "dummy");
    if (!vsync) {
        // Turning vsync off takes both settings: the variable for the renderer and a frame cap of
        // 0 for the game.
        p.args.insert(p.args.end(), {"--fps-cap", "0"});
        p.env.emplace("SDL_RENDER_VSYNC", "0");
    }
    return p;
}

// A size of 0 or less, as when no sprite was counted, is passed on as 1.
program bare_program(const run_paths& paths, bool vsync, int quads, double quad_size, int x,
                     const std::string& tag) {
    program p;
    p.log = paths.work / (tag + ".log");
    // It runs on past the measurement, which ends it.
    p.args = {paths.bare.string(),
              "--seconds",
              "100000",
              "--quads",
              std::to_string(quads),
              "--quad-size",
              std::to_string(quad_size > 0 ? quad_size : 1),
              "--x",
              std::to_string(x),
              "--frame-log",
              p.log.string()};
    if (!vsync) p.env.emplace("SDL_RENDER_VSYNC", "0");
    return p;
}

// The game must have run the same seed and script as the content, or its steps would be matched to
// the wrong counts. Frames before the first step or past the counted ones are taken as drawing
// nothing.
double busiest_frames_median(const run_figures& game, const frame_content& busiest) {
    const auto drawn = [&](std::size_t k) {
        const std::size_t step = game.step_of[k];
        return step >= 1 && step <= busiest.quads_by_step.size() ? busiest.quads_by_step[step - 1]
                                                                 : 0;
    };
    int most = 0;
    for (std::size_t k = 0; k < game.frame_ms.size(); ++k) most = std::max(most, drawn(k));
    std::vector<double> busy;
    // Keeps frames drawing at least nine tenths of the most, in whole numbers: with a most of 50,
    // 45 passes (450 against 450) and 44 does not. If nothing was drawn, every frame passes.
    for (std::size_t k = 0; k < game.frame_ms.size(); ++k)
        if (drawn(k) * 10 >= most * 9) busy.push_back(game.frame_ms[k]);
    return percentile(busy, 0.5);
}

} // namespace gyre::frames
