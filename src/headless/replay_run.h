#pragma once
// A replay run without a window: its world fed the recorded input step by step, as the play
// was, with no session around it, so no pause, menu or key binding comes between.
#include "core/ports.h"
#include "headless/runner.h"
#include "replay/replay.h"
#include "replay/replay_check.h"
#include <cstdint>
#include <optional>
#include <ostream>

namespace gyre {

/// What a headless run of a replay is asked to do.
struct replay_run_options {
    std::uint64_t steps = 0;       ///< steps to run; 0 to the end of the replay's run, or to the
                                   ///< first step that departs from the recording
    std::ostream* trace = nullptr; ///< where the trace goes, if anywhere
    bool trace_entities = false;   ///< every entity in every trace line
    step_observer* observer = nullptr; ///< sees every step, if given
    storage_port* fallback = nullptr;  ///< read (never written) for a setting the replay lacks
};

/// What a headless run of a replay did.
struct replay_run_result {
    std::uint64_t steps_run = 0;           ///< steps run
    bool stopped = false;                  ///< the observer ended the run early
    std::optional<replay_verdict> verdict; ///< how the run came out, once it was decided
};

/// Runs the replay's world from its beginning, numbered as the play was, with the settings its
/// recording read; past its last step the input lets go of everything. Writes nowhere but the
/// trace and the observer.
replay_run_result run_replay_headless(const replay& r, const replay_run_options& o);

} // namespace gyre
