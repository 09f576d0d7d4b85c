#pragma once
// The command line's replays: reading the --replay file, and playing it without a window.
#include "core/result.h"
#include "replay/replay.h"
#include "sound/synth.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// The replay a file holds; the failure is the line to show before exiting with status 2:
/// "gyre: FILE: replay line N: reason", or why the file cannot be read.
result<replay> load_replay_file(const std::string& file);

/// What a replay without a window is asked for.
struct replay_offscreen {
    std::string file;            ///< the replay's file, to name in what is said
    std::uint64_t steps = 0;     ///< steps to run; 0 to the end of its run
    std::string trace_file;      ///< the trace, if asked for
    bool trace_entities = false; ///< every entity in every trace line
    std::string audio_out;       ///< the mix, if asked for
    std::string screenshot;      ///< the picture of the last step, if asked for
    int shot_w = 0;              ///< the picture's width
    int shot_h = 0;              ///< the picture's height
};

/// Plays a replay headless or for a screenshot, reading settings it lacks from the data
/// folder `data`, if there is one (never writing there); the exit status: 0, 1 when a file
/// could not be written to its end (the file cut short is removed) or the run did not come out
/// as recorded (one line says so), 2 for a trace that cannot be made.
int run_replay_offscreen(const replay& r, const replay_offscreen& o,
                         const std::optional<std::filesystem::path>& data,
                         const std::vector<sound_buffer>& sounds);

} // namespace gyre
