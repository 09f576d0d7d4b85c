#include "frames/frame_runs.h"
#include "frames/frame_tape.h"
#include "pacing/frame_log.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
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

// The busy run's seed, the same for every run of the game, so a tape's frames are the ones
// the game shows when it runs again.
constexpr std::uint64_t busy_seed = 7;

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// CPU seconds a process has used so far, all its threads together.
double cpu_seconds(pid_t pid) {
    const std::string text = read_text("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the program's name, which may itself hold spaces: state is the
    // third field, user and system time the fourteenth and fifteenth.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() < 13) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::stod(f[11]) + std::stod(f[12])) / ticks;
}

// A process's resident memory in megabytes (10^6 bytes), -1 when it cannot be read.
double resident_mb(pid_t pid) {
    std::istringstream status(read_text("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024 / 1e6;
    return -1;
}

// Starts a program with these arguments and the environment with these settings added.
pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            std::string& error) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (!env.count(v.substr(0, v.find('=')))) vars.push_back(v);
    }
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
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

double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// What every program of the benchmark is given: the shim in front of SDL, the display it
// plays if any, and no sound device to wait for.
void common_setup(const run_paths& paths, const run_setup& s, program& p) {
    p.env["LD_PRELOAD"] = paths.shim.string();
    p.env["SDL_AUDIODRIVER"] = "dummy";
    // One cache for all, the game's and the graphics driver's (Mesa keeps its shaders there).
    p.env["XDG_CACHE_HOME"] = (paths.work / "cache").string();
    // A display played by the shim waits itself; the real present must not wait as well.
    if (s.free || s.display_hz > 0) p.env["SDL_RENDER_VSYNC"] = "0";
    if (s.display_hz > 0) p.env["GYRE_FRAME_DISPLAY_HZ"] = std::to_string(s.display_hz);
}

} // namespace

double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

void read_frame_log(const std::filesystem::path& log, const std::string& who, run_figures& r) {
    const auto parsed = parse_frame_log(read_text(log));
    if (!parsed || parsed->size() < 2) {
        r.error = "no frame log from " + who + (parsed ? "" : ": " + parsed.error());
        return;
    }
    // The bare program's second field is the tape's frame it showed; the game's the steps it
    // ran before the frame, which add up to the step it showed.
    const bool game = who.find("gyre_bare_frames") == std::string::npos;
    const auto& lines = *parsed;
    r.frames = lines.size();
    r.log_seconds = lines.back().ms / 1000;
    std::size_t steps = 0;
    double first_ms = -1;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        steps += static_cast<std::size_t>(std::max(0, lines[k].steps));
        if (k == 0) continue;
        if (lines[k].steps == 0) ++r.frames_without_step;
        if (lines[k].steps >= 2) ++r.frames_with_two_steps;
        // The first second is the program starting up, not its frames.
        if (lines[k].ms < 1000) continue;
        if (first_ms < 0) first_ms = lines[k - 1].ms;
        r.frame_ms.push_back(lines[k].ms - lines[k - 1].ms);
        r.shown.push_back(game ? steps : static_cast<std::size_t>(std::max(0, lines[k].steps)));
    }
    if (!game) {
        r.frames_without_step = 0;
        r.frames_with_two_steps = 0;
    } else if (steps > 0) {
        r.steps_per_second = static_cast<double>(steps - 1) / r.log_seconds;
    }
    r.frame_ms_median = percentile(r.frame_ms, 0.5);
    r.frame_ms_p99 = percentile(r.frame_ms, 0.99);
    if (!r.frame_ms.empty() && lines.back().ms > first_ms)
        r.frames_per_second =
            static_cast<double>(r.frame_ms.size()) * 1000 / (lines.back().ms - first_ms);
    for (const double ms : r.frame_ms)
        if (ms > 1.5 * r.frame_ms_median) ++r.long_frames;
}

std::vector<run_figures> run_together(const std::vector<program>& programs, double seconds) {
    using clock = std::chrono::steady_clock;
    std::vector<run_figures> r(programs.size());
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::filesystem::remove(programs[i].log);
        pids.push_back(spawn(programs[i].args, programs[i].env, r[i].error));
    }
    const auto started = clock::now();
    // A program that ended before the measurement did spoils it; the others are ended.
    const auto any_ended = [&] {
        bool ended = false;
        for (std::size_t i = 0; i < pids.size(); ++i) {
            int status = 0;
            if (pids[i] < 0 || waitpid(pids[i], &status, WNOHANG) != pids[i]) continue;
            r[i].error = programs[i].args[0] + " ended before the measurement did (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
            pids[i] = -1;
            ended = true;
        }
        return ended || std::find(pids.begin(), pids.end(), -1) != pids.end();
    };
    const auto end_all = [&] {
        for (const pid_t pid : pids)
            if (pid > 0) kill(pid, SIGTERM);
        for (const pid_t pid : pids) {
            int status = 0;
            if (pid > 0) waitpid(pid, &status, 0);
        }
    };
    std::this_thread::sleep_until(started + std::chrono::duration<double>(warm_up_seconds));
    std::vector<double> cpu0, cpu1;
    if (!any_ended())
        for (const pid_t pid : pids) cpu0.push_back(cpu_seconds(pid));
    const auto from = clock::now();
    // Memory once a second while the CPU is measured.
    for (int s = 1; s <= static_cast<int>(seconds) && !cpu0.empty(); ++s) {
        std::this_thread::sleep_until(from + std::chrono::seconds(s));
        if (any_ended()) break;
        for (std::size_t i = 0; i < pids.size(); ++i) r[i].rss_mb.push_back(resident_mb(pids[i]));
    }
    std::this_thread::sleep_until(from + std::chrono::duration<double>(seconds));
    if (!cpu0.empty() && !any_ended())
        for (const pid_t pid : pids) cpu1.push_back(cpu_seconds(pid));
    const auto to = clock::now();
    // Ended as a window manager would: the programs write their frame logs out as they go.
    end_all();
    for (std::size_t i = 0; i < programs.size(); ++i) {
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
        r[i].cpu_per_second = (cpu1[i] - cpu0[i]) / r[i].wall_seconds;
        read_frame_log(programs[i].log, programs[i].args[0], r[i]);
    }
    return r;
}

std::optional<double> time_to_first_present(const run_paths& paths, program p) {
    static int count = 0;
    const auto mark = paths.work / ("first-present-" + std::to_string(++count));
    std::filesystem::remove(mark);
    p.env["GYRE_FRAME_FIRST_PRESENT"] = mark.string();
    std::string error;
    const std::int64_t started = monotonic_ns();
    const pid_t pid = spawn(p.args, p.env, error);
    if (pid < 0) return std::nullopt;
    std::optional<double> ms;
    // Looked for every millisecond, for at most 30 seconds or until the program ends.
    for (int tries = 0; tries < 30'000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ifstream in(mark);
        long long at = 0;
        if (in >> at) {
            ms = static_cast<double>(at - started) / 1e6;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

run_paths default_paths(const std::filesystem::path& keep) {
    run_paths p{GYRE_BINARY, GYRE_BARE_FRAMES, GYRE_TAPE_SHIM, GYRE_BUSY_SCRIPT, keep};
    if (p.work.empty())
        p.work = std::filesystem::temp_directory_path() /
                 ("gyre-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(p.work);
    return p;
}

program game_program(const run_paths& paths, const run_setup& s, const std::string& tag) {
    const auto data = paths.work / (tag + "-data");
    std::filesystem::remove_all(data);
    program p;
    p.log = paths.work / (tag + ".log");
    p.args = {paths.game.string(), "--seed",      std::to_string(busy_seed),
              "--data-dir",        data.string(), "--frame-log",
              p.log.string()};
    if (s.busy) p.args.insert(p.args.end(), {"--input", paths.script.string()});
    common_setup(paths, s, p);
    if (s.free && !s.fps_cap) p.args.insert(p.args.end(), {"--fps-cap", "0"});
    if (s.fps_cap) p.args.insert(p.args.end(), {"--fps-cap", std::to_string(*s.fps_cap)});
    if (!s.tape.empty()) p.env["GYRE_FRAME_TAPE"] = s.tape;
    return p;
}

program bare_program(const run_paths& paths, const run_setup& s, double seconds,
                     const std::string& tag) {
    program p;
    p.log = paths.work / (tag + ".log");
    p.args = {paths.bare.string(), "--seconds",   std::to_string(seconds), "--x",
              std::to_string(s.x), "--frame-log", p.log.string()};
    if (!s.tape.empty()) p.args.insert(p.args.end(), {"--tape", s.tape});
    if (s.fps_cap) p.args.insert(p.args.end(), {"--fps-cap", std::to_string(*s.fps_cap)});
    common_setup(paths, s, p);
    return p;
}

tape_frames read_tape_frames(const std::filesystem::path& tape,
                             const std::filesystem::path& game_log) {
    tape_frames t;
    const auto parsed = parse_frame_log(read_text(game_log));
    if (parsed) {
        std::size_t steps = 0;
        for (const frame_log_line& l : *parsed) {
            steps += static_cast<std::size_t>(std::max(0, l.steps));
            t.step.push_back(steps);
        }
    }
    tape_reader in(tape.string());
    tape_record r;
    std::size_t pieces = 0;
    while (in.ok() && in.next(r)) {
        if (r.op == tape_op::geometry) {
            // Two triangles a quad; a large round piece drawn as its outline counts as one.
            const std::size_t corners = r.indices.empty() ? r.vertices.size() : r.indices.size();
            pieces += std::max<std::size_t>(1, corners / 6);
        } else if (r.op == tape_op::copy || r.op == tape_op::copy_turned) {
            ++pieces;
        } else if (r.op == tape_op::present) {
            t.pieces.push_back(pieces);
            pieces = 0;
        }
    }
    return t;
}

} // namespace gyre::frames
