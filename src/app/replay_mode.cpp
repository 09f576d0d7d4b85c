/*
 * Loads a replay from disk and plays it without a window, turning the outcome into an exit status.
 * The requested outputs are set up first and hooked into the run's options; the run then drives
 * them step by step. Afterwards the trace, the mix and the picture are completed in that order,
 * and the first failure ends the function. The replay's verdict is looked at last.
 */
#include "app/replay_mode.h"
#include "app/command_line.h"
#include "core/files.h"
#include "core/warning.h"
#include "effects/presenter.h"
#include "headless/replay_run.h"
#include "platform/screenshot.h"
#include "settings/settings_file.h"
#include "sound/offline_mix.h"
#include "sound/synth_music.h"
#include <iostream>

namespace gyre {

namespace {

// The largest replay the game reads: hours of play.
constexpr std::size_t largest_replay = 64u << 20;

int failed(const std::string& why, int status) {
    warn(why);
    return status;
}

// The presentation watching every step for the picture of the last one, as the window shows
// a replay.
class presenting final : public step_observer {
  public:
    bool after_step(world& w, const recording_sound& sound) override {
        shown.present(w, sound);
        return true;
    }
    presenter shown;
};

// The trace file and the stream the run writes it through.
struct trace_output {
    explicit trace_output(output_file f) : file(std::move(f)) {}
    output_file file;
    // Members are built in declaration order, so file exists before buffer takes it, and buffer
    // before stream points to it.
    output_file_buffer buffer{file};
    std::ostream stream{&buffer};
};

} // namespace

result<replay> load_replay_file(const std::string& file) {
    const auto text = read_bounded_file(file, largest_replay, "the replay " + file);
    if (!text) return failure{"gyre: " + text.error()};
    auto r = parse_replay(*text);
    if (!r) return failure{"gyre: " + file + ": " + r.error()};
    return r;
}

int run_replay_offscreen(const replay& r, const replay_offscreen& o,
                         const std::optional<std::filesystem::path>& data,
                         const std::vector<sound_buffer>& sounds) {
    std::optional<settings_file> settings;
    if (data) settings.emplace(*data);
    replay_run_options run;
    run.steps = o.steps;
    run.trace_entities = o.trace_entities;
    run.fallback = settings ? &*settings : nullptr;
    std::optional<trace_output> trace;
    if (!o.trace_file.empty()) {
        auto file = output_file::open(o.trace_file);
        if (!file) {
            std::cerr << usage_text(file.error()) << "\n";
            return 2;
        }
        // The run writes through a pointer into the optional, so trace must stay in place until
        // the run is over.
        run.trace = &trace.emplace(std::move(*file)).stream;
    }
    // Needed only for the length check below: with no step count given, a run_last of 1000 and
    // steps_before of 400 make 600 steps.
    const std::uint64_t steps = o.steps ? o.steps : r.run_last - r.steps_before;
    presenting shown;
    // The mix points to the bed and the recorder is built on the mix, so this order destroys each
    // user before what it uses.
    std::optional<music_bed> bed;
    std::optional<offline_mix> mix;
    std::optional<run_recorder> mixing;
    if (!o.audio_out.empty()) {
        // Checked before the bed is synthesised and the audio file opened, so a refused length
        // costs neither.
        if (steps > most_mixed_steps)
            return failed(
                "--audio-out holds at most " + std::to_string(most_mixed_steps) + " steps", 2);
        bed.emplace(synthesise_bed());
        mix.emplace(sounds, &*bed);
        if (auto opened = mix->open(o.audio_out); !opened) return failed(opened.error(), 1);
        mixing.emplace(*mix);
        run.observer = &*mixing;
    } else if (!o.screenshot.empty()) {
        run.observer = &shown;
    }
    const replay_run_result ran = run_replay_headless(r, run);
    if (trace)
        if (auto written = trace->buffer.finish(); !written) return failed(written.error(), 1);
    if (mixing && ran.stopped) return failed(mixing->error(), 1);
    if (mix)
        if (const auto finished = mix->finish(); !finished) return failed(finished.error(), 1);
    if (!o.screenshot.empty())
        if (const auto written =
                write_screenshot(shown.shown.picture(), o.shot_w, o.shot_h, o.screenshot);
            !written)
            return failed(written.error(), 1);
    // A run without a verdict counts as success.
    if (ran.verdict && !ran.verdict->as_recorded)
        return failed(o.file + ": " + verdict_text(*ran.verdict, r), 1);
    return 0;
}

} // namespace gyre
