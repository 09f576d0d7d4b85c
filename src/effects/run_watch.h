#pragma once
// What the presentation remembers from step to step about the run: when it started and
// with what record, where and when it ended, phase rises, and the beat it pulses to.
#include "core/angles.h"
#include "core/frame.h"
#include "core/sounds.h"
#include <cstdint>
#include <vector>

namespace gyre {

class world;

/// The moments of the runs, as the presentation sees them happen.
struct run_watch {
    /// Steps a hit's ring and shards last: gone within half a second.
    static constexpr int hit_steps = 27;
    /// Steps the mark on what hit the marker lasts, unless a run starts first.
    static constexpr int hit_mark_steps = 180;
    /// Steps a phase rise's notice lasts.
    static constexpr int notice_steps = 60;
    /// Steps the sphere's swell takes to settle.
    static constexpr int pulse_steps = 10;
    /// How much the sphere swells on a kick or the muffled bass, and on a stab.
    static constexpr double beat_pulse = 0.02;
    static constexpr double stab_pulse = 0.04; ///< see beat_pulse

    std::uint64_t step = 0;      ///< the step last seen
    std::uint64_t camera_id = 0; ///< a restart builds a new camera, and forgets everything
    bool clock_running = false;  ///< the run clock, as last seen
    bool run_started = false;    ///< a run started in the step last seen
    double record_before = 0;    ///< the record when the current or last run started

    bool hit = false;           ///< a run ended by a hit since the launch or the last restart
    std::uint64_t hit_step = 0; ///< the step it ended in
    vec2 hit_at;                ///< where the marker was hit
    int run_seconds = 0;        ///< the run's time
    int run_phase = 0;          ///< the highest phase the run reached
    bool new_record = false;    ///< whether the run beat the record held before it
    /// What touched the marker in the step it was hit (most hits have one), as it was drawn
    /// at that moment.
    std::vector<world_item> hit_by;

    int phase = 0;                 ///< the sphere's phase, as last seen
    int notice_phase = 0;          ///< the phase the last rise reached (0: none yet)
    std::uint64_t notice_step = 0; ///< the step it rose in
    double pulse = 0;              ///< the strength of the last swell
    std::uint64_t pulse_step = 0;  ///< the step it began in

    /// Takes in the world after a step and the sounds cued in it.
    void observe(world& w, const recording_sound& cues);
    /// How far the sphere is swollen now: 0 at rest.
    double swell() const;
};

} // namespace gyre
