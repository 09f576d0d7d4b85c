// Gyre: the command line and the wiring of the simulation to the platform.
#include "attacks/catalogue.h"
#include "core/world.h"
#include "headless/input_script.h"
#include "headless/runner.h"
#include "platform/game_window.h"
#include "platform/paths.h"
#include "platform/synth.h"
#include "platform/wav.h"
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

namespace {

struct last_frame {
    gyre::frame f;
};

void keep_frame(gyre::world& w, void* context) {
    static_cast<last_frame*>(context)->f = w.picture();
}

int usage_error(const std::string& message) {
    std::cerr << "gyre: " << message << "\nRun 'gyre --help' for the options.\n";
    return 2;
}

bool parse_size(const std::string& text, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    in >> w >> x >> h;
    return !in.fail() && in.eof() && (x == 'x' || x == 'X') && w >= 16 && h >= 16 && w <= 16384 &&
           h <= 16384;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gyre: survive the sphere's attacks on your orbit for as long as you can.\n"
                 "Left/Right or a mouse drag steer; R restarts, Backspace quits, C toggles "
                 "invulnerability,\n"
                 "F11 or Alt+Enter toggles fullscreen.",
                 "gyre"};
    std::optional<std::uint64_t> seed;
    std::string data_dir, input_file, trace_file, screenshot, size = "1920x1080", only_attack,
                                                              window_shot, audio_out, export_dir;
    bool fullscreen = false, headless = false, trace_entities = false;
    std::uint64_t steps = 0, exit_after = 0;

    app.add_option("--seed", seed, "The random seed instead of the clock");
    app.add_option("--data-dir", data_dir,
                   "Folder of gamedata.ini (default: the per-user folder SDL gives the game)");
    app.add_flag("--fullscreen", fullscreen, "Start in fullscreen");
    app.add_option("--only-attack", only_attack,
                   "Practice mode: every attack of a run is this one (e.g. att_flower_1)");
    app.add_flag("--headless", headless, "Run without window or audio for --steps N steps");
    app.add_option("--steps", steps, "Steps to run headless or before a --screenshot")
        ->check(CLI::PositiveNumber);
    app.add_option("--input", input_file, "Input script for a headless run or a screenshot");
    app.add_option("--trace", trace_file,
                   "Write a JSON-lines trace of a headless run to this file");
    app.add_flag("--trace-entities", trace_entities,
                 "Add every entity and its fields to each trace line");
    app.add_option("--screenshot", screenshot,
                   "Run --steps N headless and write the last frame as a PNG");
    app.add_option("--size", size, "Screenshot size WxH (default 1920x1080)");
    app.add_option("--audio-out", audio_out, "Mix the sound of a headless run into this WAV file");
    app.add_option("--export-sounds", export_dir,
                   "Write the twelve sounds as DIR/NAME.wav (sound files in the data folder "
                   "included) and exit");
    app.add_option("--exit-after-steps", exit_after, "Testing aid: close the window after N steps")
        ->check(CLI::PositiveNumber);
    app.add_option("--window-shot", window_shot,
                   "Testing aid: with --exit-after-steps, save the window's picture");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usage_error(e.what());
    }

    std::optional<int> practice;
    if (!only_attack.empty()) {
        const gyre::attack* a = gyre::attack_by_name(only_attack);
        if (!a || a->moments.empty() || a->number == 23)
            return usage_error("unknown attack '" + only_attack + "' for --only-attack");
        practice = a->number;
    }
    if (headless && !screenshot.empty())
        return usage_error("--headless and --screenshot do not go together");
    if ((headless || !screenshot.empty()) && steps == 0) return usage_error("--steps N is needed");
    if (!headless && screenshot.empty() && (!trace_file.empty() || trace_entities))
        return usage_error("--trace needs --headless");
    if (!headless && !audio_out.empty()) return usage_error("--audio-out needs --headless");
    int shot_w = 0, shot_h = 0;
    if (!screenshot.empty() && !parse_size(size, shot_w, shot_h))
        return usage_error("--size must be WxH, for example 1920x1080");

    std::vector<gyre::script_event> events;
    if (!input_file.empty()) {
        std::ifstream in(input_file);
        if (!in) return usage_error("cannot read the input script " + input_file);
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = gyre::parse_input_script(text.str());
        if (!parsed.error.empty()) {
            std::cerr << parsed.error << "\n";
            return 2;
        }
        events = std::move(parsed.events);
    }

    const std::filesystem::path data =
        data_dir.empty() ? gyre::default_data_dir() : std::filesystem::path(data_dir);
    if (!data_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
    }

    // The sounds, synthesised or read from the data folder's own sound files.
    const auto make_sounds = [data] {
        auto made = gyre::synthesise_sounds();
        gyre::apply_sound_overrides(made, data);
        return made;
    };
    std::vector<gyre::sound_buffer> sounds;
    if (!export_dir.empty() || !audio_out.empty()) sounds = make_sounds();
    if (!export_dir.empty()) {
        std::string error;
        if (!gyre::export_sounds(export_dir, sounds, error)) {
            std::cerr << "gyre: " << error << "\n";
            return 1;
        }
        return 0;
    }

    if (headless || !screenshot.empty()) {
        gyre::headless_options o;
        o.steps = steps;
        o.seed = seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
        o.data_dir = data;
        o.input = std::move(events);
        o.trace_entities = trace_entities;
        o.only_attack = practice;
        std::ofstream trace;
        if (!trace_file.empty()) {
            trace.open(trace_file);
            if (!trace) return usage_error("cannot write the trace " + trace_file);
            o.trace = &trace;
        }
        o.keep_sound_log = !audio_out.empty();
        if (headless) {
            const auto r = gyre::run_headless(o);
            if (!audio_out.empty()) {
                std::string error;
                if (!gyre::render_audio(audio_out, r.sounds, sounds, r.steps_run, error)) {
                    std::cerr << "gyre: " << error << "\n";
                    return 1;
                }
            }
            return 0;
        }
        last_frame last;
        gyre::run_headless(o, keep_frame, &last);
        return gyre::write_screenshot(last.f, shot_w, shot_h, screenshot);
    }

    gyre::window_options w;
    w.seed = seed;
    w.data_dir = data;
    w.fullscreen = fullscreen;
    w.only_attack = practice;
    w.exit_after_steps = exit_after;
    w.window_shot = window_shot;
    // The sounds are made while the window opens and the artwork is drawn.
    w.sounds = std::async(std::launch::async, make_sounds);
    return gyre::run_window(std::move(w));
}
