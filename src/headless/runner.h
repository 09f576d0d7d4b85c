#pragma once
// A run of the simulation without window or audio, fed by an input script.
#include "core/sounds.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace gyre {

class world;

/// What a headless run is asked to do.
struct headless_options {
    std::uint64_t steps = 0;                ///< steps to run (fewer if the game quits)
    std::uint64_t seed = 0;                 ///< the random seed
    std::filesystem::path data_dir;         ///< folder of the settings file
    std::vector<struct script_event> input; ///< the input script's events
    std::ostream* trace = nullptr;          ///< where the trace goes, if anywhere
    bool trace_entities = false;            ///< every entity in every trace line
    std::optional<int> only_attack;         ///< practice mode
    bool autopilot = false;                 ///< the survival search steers the marker
    bool keep_sound_log = false;            ///< keep every cue, for an offline render
    std::ostream* errors = nullptr;         ///< where warnings go
};

/// What a headless run did.
struct headless_result {
    std::uint64_t steps_run = 0;     ///< steps actually run
    std::vector<sound_event> sounds; ///< every cue, when kept
};

/// Runs the simulation; `after_step` (if given) sees the world after each step.
headless_result run_headless(const headless_options& o, void (*after_step)(world&, void*) = nullptr,
                             void* context = nullptr);

} // namespace gyre
