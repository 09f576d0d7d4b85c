// Gyre: the command line and the wiring of the simulation to the platform.
#include "attacks/catalogue.h"
#include "core/result.h"
#include "core/world.h"
#include "headless/input_script.h"
#include "headless/runner.h"
#include "menus/session.h"
#include "platform/game_window.h"
#include "platform/offline_mix.h"
#include "platform/paths.h"
#include "platform/screenshot.h"
#include "platform/sdl_key_names.h"
#include "platform/synth.h"
#include "platform/synth_music.h"
#include "platform/wav.h"
#include "search/analysis.h"
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <csignal>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <variant>

namespace {

// Everything the command line says, as given.
struct command_line {
    std::optional<std::uint64_t> seed;
    std::string data_dir, input_file, trace_file, screenshot, size = "1920x1080", only_attack,
                                                              window_shot, audio_out, export_dir;
    bool fullscreen = false, headless = false, trace_entities = false, autopilot = false,
         analyse_attacks = false, list_attacks = false;
    std::uint64_t steps = 0, exit_after = 0;
};

// What the command line asks for, checked: the mode's own values worked out.
struct checked_command_line {
    command_line given;
    std::optional<int> practice; // the attack number of --only-attack
    int shot_w = 0, shot_h = 0;  // the --size of a screenshot
};

// A mistake on the command line: the program's name, the reason and where to look.
std::string usage_text(const std::string& message) {
    return "gyre: " + message + "\nRun 'gyre --help' for the options.";
}

// Says why the command line cannot be run; the exit status of such a mistake.
int usage_failure(const std::string& text) {
    std::cerr << text << "\n";
    return 2;
}

// Says why the game could not go on; the exit status of such a failure.
int run_failure(const std::string& reason) {
    std::cerr << "gyre: " << reason << "\n";
    return 1;
}

// The options, or the exit status when the program stops here: after --help or --version, or
// after saying what was wrong.
std::variant<command_line, int> parse_command_line(int argc, char** argv) {
    CLI::App app{"gyre " GYRE_VERSION ": survive the sphere's attacks on your orbit for as long as "
                 "you can.\n"
                 "Left/Right (or A/D, a pad's d-pad or stick) or a mouse drag steer; Enter, "
                 "Space or a pad's A start;\n"
                 "Escape, P or a pad's Start pause and open the menu; R restarts, Backspace "
                 "quits, C toggles\n"
                 "invulnerability, F11 or Alt+Enter toggles fullscreen.",
                 "gyre"};
    app.set_version_flag("--version", "gyre " GYRE_VERSION, "Print the version and exit");
    command_line c;
    app.add_option("--seed", c.seed, "The random seed instead of the clock");
    app.add_option("--data-dir", c.data_dir,
                   "Folder of gamedata.ini (default: the per-user folder SDL gives the game)");
    app.add_flag("--fullscreen", c.fullscreen, "Start in fullscreen");
    app.add_option("--only-attack", c.only_attack,
                   "Practice mode: every attack of a run is this one (e.g. att_flower_1)");
    app.add_flag("--autopilot", c.autopilot,
                 "The survival search steers the marker, headless or in a window; runs are "
                 "still started by the player or the input script");
    app.add_flag("--analyse-attacks", c.analyse_attacks,
                 "Print, for every attack, whether the arrow keys can survive it from every "
                 "start, its tightest clearance and its narrowest safe band, and exit");
    app.add_flag("--list-attacks", c.list_attacks,
                 "Print the name of every attack --only-attack takes, one a line, and exit");
    app.add_flag("--headless", c.headless, "Run without window or audio for --steps N ticks");
    app.add_option("--steps", c.steps,
                   "Ticks to run headless or before a --screenshot (a paused tick runs no step)")
        ->check(CLI::PositiveNumber);
    app.add_option("--input", c.input_file, "Input script for a headless run or a screenshot");
    app.add_option("--trace", c.trace_file,
                   "Write a JSON-lines trace of a headless run to this file");
    app.add_flag("--trace-entities", c.trace_entities,
                 "Add every entity and its fields to each trace line");
    app.add_option("--screenshot", c.screenshot,
                   "Run --steps N headless and write the last frame as a PNG");
    app.add_option("--size", c.size, "Screenshot size WxH (default 1920x1080)");
    app.add_option("--audio-out", c.audio_out,
                   "Mix the sound of a headless run, music included, into this WAV file");
    app.add_option("--export-sounds", c.export_dir,
                   "Write the twelve sounds and the death sound as DIR/NAME.wav (sound files in "
                   "the data folder included) and exit");
    app.add_option("--exit-after-steps", c.exit_after,
                   "Testing aid: close the window after N ticks, paused ones included")
        ->check(CLI::PositiveNumber);
    app.add_option("--window-shot", c.window_shot,
                   "Testing aid: with --exit-after-steps, save the window's picture");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help or --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usage_failure(usage_text(e.what()));
    }
    return c;
}

bool parse_size(const std::string& text, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    in >> w >> x >> h;
    return !in.fail() && in.eof() && (x == 'x' || x == 'X') && w >= 16 && h >= 16 && w <= 16384 &&
           h <= 16384;
}

// Whether a practice run can repeat this attack: any attack of a run, not the title's
// heartbeat.
bool practisable(const gyre::attack& a) {
    return !a.moments.empty() && a.name != gyre::title_heartbeat;
}

// The attacks --only-attack takes, by number, one name a line.
std::string practice_list() {
    std::string names;
    for (const gyre::attack& a : gyre::attack_catalogue())
        if (practisable(a)) names += std::string(a.name) + "\n";
    return names;
}

// Checks that the options go together and works out their values; the failure is the text
// to show.
gyre::result<checked_command_line> check_command_line(command_line c) {
    checked_command_line checked;
    if (!c.only_attack.empty()) {
        const gyre::attack* a = gyre::attack_by_name(c.only_attack);
        if (!a || !practisable(*a))
            return gyre::failure{usage_text("unknown attack '" + c.only_attack +
                                            "' for --only-attack; the attacks are:\n" +
                                            practice_list())};
        checked.practice = a->number;
    }
    const bool screenshot = !c.screenshot.empty();
    if (c.analyse_attacks && (c.headless || screenshot || !c.export_dir.empty() || c.autopilot))
        return gyre::failure{usage_text("--analyse-attacks goes alone")};
    if (c.headless && screenshot)
        return gyre::failure{usage_text("--headless and --screenshot do not go together")};
    if ((c.headless || screenshot) && c.steps == 0)
        return gyre::failure{usage_text("--steps N is needed")};
    if (!c.headless && !screenshot && (!c.trace_file.empty() || c.trace_entities))
        return gyre::failure{usage_text("--trace needs --headless")};
    if (!c.headless && !c.audio_out.empty())
        return gyre::failure{usage_text("--audio-out needs --headless")};
    if (!c.audio_out.empty() && c.steps > gyre::most_mixed_steps)
        return gyre::failure{usage_text("--audio-out holds at most " +
                                        std::to_string(gyre::most_mixed_steps) + " steps")};
    if (screenshot && !parse_size(c.size, checked.shot_w, checked.shot_h))
        return gyre::failure{usage_text("--size must be WxH, for example 1920x1080")};
    checked.given = std::move(c);
    return checked;
}

// The events of the input script file (none without one); the failure is the text to show.
gyre::result<std::vector<gyre::script_event>> load_input_script(const std::string& file,
                                                                const gyre::key_names& names) {
    if (file.empty()) return std::vector<gyre::script_event>{};
    std::ifstream in(file);
    if (!in) return gyre::failure{usage_text("cannot read the input script " + file)};
    std::ostringstream text;
    text << in.rdbuf();
    return gyre::parse_input_script(text.str(), names);
}

// The data folder: the one given, made if missing, or the per-user one.
std::filesystem::path prepare_data_dir(const std::string& given) {
    if (given.empty()) return gyre::default_data_dir();
    const std::filesystem::path data(given);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    return data;
}

// The sounds and the death sound, synthesised or read from the data folder's own sound files.
std::vector<gyre::sound_buffer> make_sounds(const std::filesystem::path& data) {
    auto made = gyre::synthesise_sounds();
    made.push_back(gyre::synthesise_death());
    gyre::apply_sound_overrides(made, data);
    return made;
}

int export_sound_files(const std::filesystem::path& dir, const std::filesystem::path& data) {
    const auto exported = gyre::export_sounds(dir, make_sounds(data));
    return exported ? 0 : run_failure(exported.error());
}

// What a headless run or a screenshot starts from.
gyre::headless_options headless_start(const checked_command_line& c,
                                      const std::filesystem::path& data,
                                      std::vector<gyre::script_event> events,
                                      const gyre::key_names& names) {
    gyre::headless_options o;
    o.names = &names;
    o.errors = &std::cerr;
    o.steps = c.given.steps;
    o.seed = c.given.seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
    o.data_dir = data;
    o.input = std::move(events);
    o.trace_entities = c.given.trace_entities;
    o.only_attack = c.practice;
    o.autopilot = c.given.autopilot;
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
int take_screenshot(const checked_command_line& c, const gyre::headless_options& o) {
    struct last_frame {
        gyre::frame f;
    } last;
    gyre::run_headless(
        o,
        [](const gyre::game_session& s, void* context) {
            static_cast<last_frame*>(context)->f = s.picture();
        },
        &last);
    const auto written = gyre::write_screenshot(last.f, c.shot_w, c.shot_h, c.given.screenshot);
    return written ? 0 : run_failure(written.error());
}

// A run without a window: headless, or for a screenshot; either may write a trace.
int run_offscreen(const checked_command_line& c, const std::filesystem::path& data,
                  std::vector<gyre::script_event> events, const gyre::key_names& names) {
    const auto& given = c.given;
    std::vector<gyre::sound_buffer> sounds;
    if (!given.audio_out.empty()) sounds = make_sounds(data);
    auto o = headless_start(c, data, std::move(events), names);
    std::ofstream trace;
    if (!given.trace_file.empty()) {
        trace.open(given.trace_file);
        if (!trace) return usage_failure(usage_text("cannot write the trace " + given.trace_file));
        o.trace = &trace;
    }
    return given.headless ? run_headless_mode(c, o, sounds) : take_screenshot(c, o);
}

int play_in_window(const checked_command_line& c, const std::filesystem::path& data) {
    gyre::window_options w;
    w.seed = c.given.seed;
    w.data_dir = data;
    w.fullscreen = c.given.fullscreen;
    w.only_attack = c.practice;
    w.autopilot = c.given.autopilot;
    w.exit_after_steps = c.given.exit_after;
    w.window_shot = c.given.window_shot;
    // The sounds are made while the window opens and the artwork is drawn, then the bed, on
    // one thread: STK's generators and the drums' noise share state that allows no other.
    std::promise<std::vector<gyre::sound_buffer>> sounds_made;
    w.sounds = sounds_made.get_future();
    w.bed = std::async(std::launch::async, [data, made = std::move(sounds_made)]() mutable {
        try {
            made.set_value(make_sounds(data));
        } catch (...) {
            made.set_exception(std::current_exception());
        }
        return gyre::synthesise_bed();
    });
    const auto played = gyre::run_window(std::move(w));
    return played ? 0 : run_failure(played.error());
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = parse_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto checked = check_command_line(std::get<command_line>(std::move(parsed)));
    if (!checked) return usage_failure(checked.error());
    const command_line& given = checked->given;
    if (given.list_attacks) {
        std::cout << practice_list();
        return 0;
    }
    const gyre::sdl_key_names names;
    auto events = load_input_script(given.input_file, names);
    if (!events) return usage_failure(events.error());
    const auto data = prepare_data_dir(given.data_dir);
    // A file size limit makes a write fail with a reason instead of ending the program.
    if (!given.export_dir.empty() || !given.audio_out.empty()) std::signal(SIGXFSZ, SIG_IGN);

    // One job a run: the attacks' table, the sound files, a run without a window, or the
    // game itself.
    if (given.analyse_attacks) {
        std::cout << gyre::analysis_table(gyre::analyse_attacks());
        return 0;
    }
    if (!given.export_dir.empty()) return export_sound_files(given.export_dir, data);
    if (given.headless || !given.screenshot.empty())
        return run_offscreen(*checked, data, std::move(*events), names);
    return play_in_window(*checked, data);
}
