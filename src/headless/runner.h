#pragma once
// A run of the simulation without window or audio, fed by an input script.
#include "attacks/pack.h"
#include "core/keys.h"
#include "core/sounds.h"
#include "headless/observed_loop.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gyre {

/// What a headless run is asked to do.
struct headless_options {
    std::uint64_t steps = 0;                       ///< ticks to run (fewer if the game quits)
    std::uint64_t seed = 0;                        ///< the random seed
    std::optional<std::filesystem::path> data_dir; ///< folder of the settings file, if any
    std::string no_data_dir;                       ///< why there is none: said at the first save
    std::vector<struct script_event> input;        ///< the input script's events
    std::ostream* trace = nullptr;                 ///< where the trace goes, if anywhere
    bool trace_entities = false;                   ///< every entity in every trace line
    std::optional<std::string> only_attack;        ///< practice mode
    std::shared_ptr<const pack> played;            ///< the pack played; null for the built-in
    bool autopilot = false;                        ///< the survival search steers the marker
    bool attract = false;                          ///< an idle title plays demos, as in a window
    step_observer* observer = nullptr;             ///< sees every tick, if given
    std::ostream* errors = nullptr;                ///< where warnings go
    const key_names* names = nullptr;              ///< the names of keys, for the stored controls
};

/// What a headless run did.
struct headless_result {
    std::uint64_t steps_run = 0; ///< ticks actually run, paused ones included
    bool stopped = false;        ///< the observer ended the run early
};

/// Runs the game tick by tick, as the window does, with the input script for the player.
headless_result run_headless(const headless_options& o);

} // namespace gyre
