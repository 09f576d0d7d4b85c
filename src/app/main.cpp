// Gyre: the wiring of the simulation to the platform, one job a run.
#include "app/boards_link.h"
#include "app/command_line.h"
#include "app/help_format.h"
#include "app/replay_mode.h"
#include "attacks/pack_reader.h"
#include "attacks/pack_verdicts.h"
#include "core/atomic_file.h"
#include "core/files.h"
#include "core/result.h"
#include "core/threads.h"
#include "core/warning.h"
#include "core/world.h"
#include "headless/runner.h"
#include "platform/game_window.h"
#include "platform/screenshot.h"
#include "platform/sdl_key_names.h"
#include "platform/wav_reader.h"
#include "platform/web_worker.h"
#include "replay/old_folder.h"
#include "scripts/input_script.h"
#include "search/analysis.h"
#include "search/pack_check.h"
#include "session/pack_checker.h"
#include "session/session.h"
#include "settings/user_folders.h"
#include "sound/audio_cache.h"
#include "sound/offline_mix.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include "sound/wav.h"
#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <csignal>
#include <future>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <variant>

namespace {

using gyre::checked_command_line;
using gyre::command_line;
using gyre::usage_text;

// An input script larger than this is no script: an hour of play with an event in every step
// is a few megabytes.
constexpr std::size_t largest_input_script = 16 << 20;

// Says why the command line cannot be run; the exit status of such a mistake.
int usage_failure(const std::string& text) {
    std::cerr << text << (text.ends_with('\n') ? "" : "\n");
    return 2;
}

// Says why the game could not go on, on one line; the exit status of such a failure.
int run_failure(std::string reason) {
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    gyre::warn(reason);
    return 1;
}

// The events of the input script file (none without one); the failure is the text to show.
gyre::result<std::vector<gyre::script_event>> load_input_script(const std::string& file,
                                                                const gyre::key_names& names) {
    if (file.empty()) return std::vector<gyre::script_event>{};
    const auto text =
        gyre::read_bounded_file(file, largest_input_script, "the input script " + file);
    if (!text) return gyre::failure{usage_text(text.error())};
    auto events = gyre::parse_input_script(*text, names);
    // The file named with its line, as the replays are.
    if (!events) return gyre::failure{"gyre: " + file + ": " + events.error()};
    return events;
}

// The data folder: the one given (made if missing), the per-user one, or none, with why not
// (nothing to say for a run that keeps nothing by design); and the history's folder.
struct data_folder {
    std::optional<std::filesystem::path> dir;
    std::optional<std::filesystem::path> history; // the per-user state folder; else `dir`
    std::string why_none;
};

// The per-user folders, the data folder made, and what the old doubled folder of earlier
// versions held brought over at the first start.
data_folder per_user_folders() {
    const auto folders = gyre::find_user_folders(gyre::process_environment());
    if (!folders)
        return {std::nullopt, std::nullopt, "no per-user folder (" + folders.error() + ")"};
    if (auto made = gyre::make_private_folder(folders->data); !made)
        return {std::nullopt, std::nullopt, "no per-user folder (" + made.error() + ")"};
    for (const std::string& line :
         gyre::move_old_folder(folders->old, folders->data, folders->state).lines)
        gyre::warn(line);
    return {folders->data, folders->state, {}};
}

// `per_user`: whether the job keeps its files in the per-user folders when no folder is
// given; a headless run or a screenshot keeps nothing and touches none of the player's files.
data_folder prepare_data_dir(const std::string& given, bool per_user) {
    if (given.empty()) return per_user ? per_user_folders() : data_folder{};
    const std::filesystem::path data(given);
    std::error_code ec;
    // One that cannot be made fails at the first save, with a warning, as an unwritable one.
    std::filesystem::create_directories(data, ec);
    return {data, std::nullopt, {}};
}

// What names the synthesis of this build in the cache folder: its version and its recipe.
std::string synth_key() {
    return std::string(GYRE_VERSION) + " " + GYRE_SYNTH_RECIPE;
}

// The sounds and the death sound, synthesised (or read back from `cache`, when given, where
// an earlier start kept them), or read from the data folder's own sound files.
std::vector<gyre::sound_buffer>
make_sounds(const data_folder& data, const std::optional<std::filesystem::path>& cache = {}) {
    auto made = gyre::cached_sounds(cache, synth_key(), [] {
        auto synthesised = gyre::synthesise_sounds();
        synthesised.push_back(gyre::synthesise_death());
        return synthesised;
    });
    if (data.dir) gyre::apply_sound_overrides(made, *data.dir);
    return made;
}

int export_sound_files(const std::filesystem::path& dir, const data_folder& data) {
    const auto exported = gyre::export_sounds(dir, make_sounds(data));
    return exported ? 0 : run_failure(exported.error());
}

// What a headless run or a screenshot starts from.
gyre::headless_options headless_start(const checked_command_line& c, const data_folder& data,
                                      std::vector<gyre::script_event> events,
                                      const gyre::key_names& names) {
    gyre::headless_options o;
    o.names = &names;
    o.errors = &std::cerr;
    o.steps = c.given.steps;
    o.seed = c.given.seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
    o.data_dir = data.dir;
    o.no_data_dir = data.why_none;
    o.input = std::move(events);
    o.trace_entities = c.given.trace_entities;
    o.only_attack = c.practice;
    o.played = c.played;
    o.autopilot = c.given.autopilot;
    o.attract = c.given.attract;
    return o;
}

// Runs the steps, mixing their sound into the --audio-out file as they go if one is asked for.
int run_headless_mode(const checked_command_line& c, gyre::headless_options& o,
                      const std::vector<gyre::sound_buffer>& sounds) {
    if (c.given.audio_out.empty()) {
        gyre::run_headless(o);
        return 0;
    }
    const auto bed = gyre::synthesise_bed();
    gyre::offline_mix mix(sounds, &bed);
    if (auto opened = mix.open(c.given.audio_out); !opened) return run_failure(opened.error());
    gyre::run_recorder recorder(mix);
    o.observer = &recorder;
    if (gyre::run_headless(o).stopped) return run_failure(recorder.error());
    const auto finished = mix.finish();
    return finished ? 0 : run_failure(finished.error());
}

// Runs the steps and writes the picture of the last tick, as the window would show it.
int take_screenshot(const checked_command_line& c, gyre::headless_options& o) {
    // The picture after every tick, paused or not: the last one is the shot.
    struct last_frame final : gyre::step_observer {
        bool after_tick(gyre::world&, const gyre::game_session& s, bool) override {
            f = s.picture();
            return true;
        }
        gyre::frame f;
    } last;
    o.observer = &last;
    gyre::run_headless(o);
    const auto written = gyre::write_screenshot(last.f, c.shot_w, c.shot_h, c.given.screenshot);
    return written ? 0 : run_failure(written.error());
}

// A file being written and the stream the run writes it through: a trace, a frame log.
struct stream_file {
    explicit stream_file(gyre::output_file f) : file(std::move(f)) {}
    gyre::output_file file;
    gyre::output_file_buffer buffer{file};
    std::ostream stream{&buffer};
};

// A run without a window: headless, or for a screenshot; either may write a trace.
int run_offscreen(const checked_command_line& c, const data_folder& data,
                  std::vector<gyre::script_event> events, const gyre::key_names& names) {
    const auto& given = c.given;
    std::vector<gyre::sound_buffer> sounds;
    if (!given.audio_out.empty()) sounds = make_sounds(data);
    auto o = headless_start(c, data, std::move(events), names);
    std::optional<stream_file> trace;
    if (!given.trace_file.empty()) {
        auto file = gyre::output_file::open(given.trace_file);
        if (!file) return usage_failure(usage_text(file.error()));
        o.trace = &trace.emplace(std::move(*file)).stream;
    }
    const int status = given.headless ? run_headless_mode(c, o, sounds) : take_screenshot(c, o);
    if (trace)
        if (auto written = trace->buffer.finish(); !written) return run_failure(written.error());
    return status;
}

// A replay without a window: headless, or for a screenshot.
int replay_offscreen(const checked_command_line& c, const data_folder& data,
                     const gyre::replay& r) {
    const auto& given = c.given;
    gyre::replay_offscreen o;
    o.file = given.replay_file;
    o.steps = given.steps;
    o.trace_file = given.trace_file;
    o.trace_entities = given.trace_entities;
    o.audio_out = given.audio_out;
    if (!given.headless) o.screenshot = given.screenshot;
    o.shot_w = c.shot_w;
    o.shot_h = c.shot_h;
    return gyre::run_replay_offscreen(r, o, data.dir,
                                      given.audio_out.empty() ? std::vector<gyre::sound_buffer>{}
                                                              : make_sounds(data));
}

int play_in_window(const checked_command_line& c, const data_folder& data, bool check_played,
                   std::optional<gyre::replay> replay, std::vector<gyre::script_event> events) {
    gyre::window_options w;
    w.version = GYRE_VERSION;
    w.watch = std::move(replay);
    std::optional<stream_file> frame_log;
    if (!c.given.frame_log.empty()) {
        auto file = gyre::output_file::open(c.given.frame_log);
        if (!file) return usage_failure(usage_text(file.error()));
        w.frame_log = &frame_log.emplace(std::move(*file)).stream;
    }
    w.seed = c.given.seed;
    w.data_dir = data.dir;
    w.history_dir = data.history;
    w.no_data_dir = data.why_none;
    w.fullscreen = c.given.fullscreen;
    w.windowed = c.given.windowed;
    const auto env = gyre::process_environment();
    w.pictures_dir = gyre::pictures_folder(env);
    w.home = gyre::home_folder(env);
    w.only_attack = c.practice;
    w.played = c.played;
    w.check_played = check_played;
    if (c.played && !c.given.pack_file.empty()) w.pack_file = c.given.pack_file;
    w.autopilot = c.given.autopilot;
    w.exit_after_steps = c.given.exit_after;
    w.window_shot = c.given.window_shot;
    w.window_text = c.given.window_text;
    w.fps_cap = c.given.fps_cap;
    w.input = std::move(events);
    // The sounds are made while the window opens and the artwork is drawn, then the bed, on
    // one thread: STK's generators and the drums' noise share state that allows no other.
    std::promise<std::vector<gyre::sound_buffer>> sounds_made;
    w.sounds = sounds_made.get_future();
    if constexpr (!gyre::have_threads) {
        // With no thread beside the game: the sounds before the window opens, the bed in the
        // page's worker (or, without one, once the title has been shown).
        sounds_made.set_value(make_sounds(data_folder{}));
        w.bed = gyre::bed_from_worker();
        if (!w.bed.valid())
            w.bed = std::async(std::launch::deferred, [] { return gyre::synthesise_bed(); });
    } else {
        w.bed = std::async(std::launch::async, [made = std::move(sounds_made),
                                                cache = gyre::cache_folder(env)]() mutable {
            // Both kept in the cache folder after the first start, for the build that made
            // them. The data folder's own sound files replace theirs on the game's thread,
            // where SDL reads them.
            try {
                made.set_value(make_sounds(data_folder{}, cache));
            } catch (...) {
                made.set_exception(std::current_exception());
            }
            return gyre::cached_bed(cache, synth_key());
        });
    }
    // The boards' threads send what waits in the outbox while the game plays; they are joined
    // once the window has closed.
    const auto boards = gyre::open_boards(data.dir, c.given.boards_url, std::cerr);
    w.boards = boards.get();
    const auto played = gyre::run_window(std::move(w));
    if (!played) return run_failure(played.error());
    if (frame_log)
        if (auto written = frame_log->buffer.finish(); !written)
            return run_failure(written.error());
    return 0;
}

// Reads a pack, proves it and prints its table: 0 when it passes, 1 when an attack or a
// sequence has no path, 2 when the file does not read.
int check_pack_file(const std::string& file) {
    const gyre::pack_reading r = gyre::read_pack_file(file, gyre::builtin_pack().get());
    if (!r.read) {
        for (const gyre::pack_error& e : r.errors)
            std::cerr << "gyre: " << gyre::describe(e, file) << "\n";
        return 2;
    }
    const gyre::pack_verdict v = gyre::check_pack(*r.read, true);
    const bool passed = v.survivable();
    const std::string text =
        gyre::analysis_table(v.attacks) + std::to_string(v.sequences_proven) +
        " sequences of up to " + std::to_string(v.longest_sequence) +
        " attacks searched, the director's draws overlapping as its cooldown lets them\n" +
        gyre::verdict_text(v) + (passed ? "passed: " : "refused: ") + r.read->info.id + " " +
        r.read->hash + "\n";
    if (const int failed = gyre::print_to_stdout(text)) return failed;
    return passed ? 0 : 1;
}

// Whether a pack has passed the check: its verdict as the data folder's packs/verdicts keeps
// it by content hash, or the check run now (and its verdict kept there). A pack that fails is
// said, with what has no path, and not played.
bool pack_passes(const gyre::pack& p, const data_folder& data) {
    std::optional<std::filesystem::path> kept;
    if (data.dir) kept = gyre::verdicts_file(gyre::packs_folder(*data.dir));
    if (kept)
        if (const auto v = gyre::kept_verdict_of(*kept, p.hash)) {
            if (!v->passed)
                std::cerr << "gyre: the pack " << p.info.id
                          << " does not pass the check: " << v->reason << "\n";
            return v->passed;
        }
    const gyre::pack_verdict v = gyre::check_pack(p, true);
    const bool passed = v.survivable();
    if (!passed)
        std::cerr << "gyre: the pack " << p.info.id << " does not pass the check:\n"
                  << gyre::verdict_text(v);
    if (kept)
        if (auto written = gyre::keep_verdict(
                *kept, p.hash, {passed, passed ? std::string() : gyre::first_reason(v)});
            !written)
            std::cerr << "gyre: the pack's verdict is not kept: " << written.error() << "\n";
    return passed;
}

// The program: the command line checked, then its one job.
int run_program(int argc, char** argv) {
    auto parsed = gyre::parse_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto checked = gyre::check_command_line(std::get<command_line>(std::move(parsed)));
    if (!checked) return usage_failure(checked.error());
    const command_line& given = checked->given;
    if (given.list_attacks)
        return gyre::print_to_stdout(
            gyre::practice_list(checked->played ? *checked->played : *gyre::builtin_pack()));
    if (!given.check_pack.empty()) return check_pack_file(given.check_pack);
    const gyre::sdl_key_names names;
    auto events = load_input_script(given.input_file, names);
    if (!events) return usage_failure(events.error());
    std::optional<gyre::replay> replay;
    if (!given.replay_file.empty()) {
        auto loaded = gyre::load_replay_file(given.replay_file);
        if (!loaded) return usage_failure(loaded.error());
        if (auto matched = gyre::match_pack(*loaded, checked->played); !matched)
            return usage_failure("gyre: " + given.replay_file + ": " + matched.error());
        replay = std::move(*loaded);
    }
    // Every write is checked: a file size limit makes one fail with a reason instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // One job a run: the attacks' table, the sound files, a run without a window, or the
    // game itself.
    if (given.analyse_attacks) {
        std::cout << gyre::analysis_table(gyre::analyse_attacks());
        return 0;
    }
    const bool offscreen = given.headless || !given.screenshot.empty();
    const auto data = prepare_data_dir(given.data_dir, !offscreen);
    if (!given.export_dir.empty()) return export_sound_files(given.export_dir, data);
    if (!given.submit_file.empty())
        return gyre::submit_board_run(given.submit_file, data.dir, given.boards_url);
    // In a window a pack with no verdict yet is checked beside the game, its bar on the title,
    // and plays once it passes; everywhere else the check comes first.
    const bool check_in_window =
        !offscreen && !replay && checked->played && data.dir &&
        !gyre::kept_verdict_of(gyre::verdicts_file(gyre::packs_folder(*data.dir)),
                               checked->played->hash);
    if (checked->played && !check_in_window && !pack_passes(*checked->played, data)) return 1;
    if (offscreen && replay) return replay_offscreen(*checked, data, *replay);
    if (offscreen) return run_offscreen(*checked, data, std::move(*events), names);
    return play_in_window(*checked, data, check_in_window, std::move(replay), std::move(*events));
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Every thread beside the game (the synthesis, the artwork, each demo's steered copy)
    // would get a heap of its own, and keep what it freed: two heaps hold a window on the
    // idle title with its demos some 17 MB leaner, with nothing a frame shows.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Whatever goes wrong ends the same way: one line and status 1, with every file the run
    // had begun removed again on the way out.
    try {
        return run_program(argc, argv);
    } catch (const std::bad_alloc&) {
        return run_failure("out of memory");
    } catch (const std::exception& e) {
        return run_failure(std::string("cannot go on: ") + e.what());
    } catch (...) {
        return run_failure("cannot go on: an unknown failure");
    }
}
