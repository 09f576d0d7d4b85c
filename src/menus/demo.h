#pragma once
// A demo run: a world of its own that starts its run by a click on its own play button and
// lets the autopilot steer. It writes nowhere: its settings live in memory, seeded with the
// player's sound choice, and its cues reach the speakers under the volumes the game set,
// which it never changes. Its record is one no demo can beat, so it never sets one of its
// own, never tells of a new one and never shows the new player's hint.
#include "core/field.h"
#include "core/kept_storage.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "search/autopilot.h"
#include <cstdint>
#include <functional>

namespace gyre {

/// The longest a demo's run plays: a minute, long enough to reach the last phase.
inline constexpr std::uint64_t demo_run_steps = 60 * steps_per_second;
/// Steps a demo stays on after its run ends at a hit, so the hit is seen.
inline constexpr std::uint64_t demo_steps_after_hit = steps_per_second;
/// Steps its click may take to start the run before the demo gives up.
inline constexpr std::uint64_t demo_start_steps = 10;
/// The record a demo holds: longer than any demo's run.
inline constexpr double demo_record = demo_run_steps / steps_per_second + 1;

/// What a demo starts from.
struct demo_start {
    std::function<void(world&)> launch; ///< how its field is built
    std::uint64_t seed = 0;             ///< the seed of its cameras
    int sound = 0;                      ///< the sound toggle's state, 1 off: the player's
    sound_port* out = nullptr;          ///< where its sounds play; nowhere when null
};

/// Passes a demo's cues on and nothing else: the volumes stay as the game set them.
class cues_only final : public sound_port {
  public:
    /// Plays the cues on `out` (none when null).
    explicit cues_only(sound_port* out) : out_(out) {}
    void play(std::string_view name) override {
        if (out_) out_->play(name);
    }
    void set_master_volume(double) override {}
    void set_music_volume(double) override {}
    void set_effects_volume(double) override {}

  private:
    sound_port* out_;
};

/// One demo, step by step, from its launch to its end.
class demo_run {
  public:
    /// Launches the demo's field; its first step clicks the play button.
    explicit demo_run(const demo_start& s);
    demo_run(const demo_run&) = delete;
    demo_run& operator=(const demo_run&) = delete;

    /// Runs the next step: the click on the play button first, then the autopilot steers.
    void step();
    /// Whether it is over: its run lasted its length or ended at a hit a moment ago, or it
    /// could not start one.
    bool over() const;
    /// Its world.
    world& game() { return w_; }
    /// Its world, to look at.
    const world& game() const { return w_; }
    /// The cues of its last step.
    const recording_sound& cues() const { return cues_; }
    /// The step its run started in (0: not yet).
    std::uint64_t run_started() const { return run_from_; }

  private:
    input_frame clicking() const;

    cues_only out_;
    recording_sound cues_;
    no_storage nothing_;
    kept_storage storage_;
    fixed_seed fixed_;
    seed_log seeds_;
    world w_;
    autopilot pilot_;
    std::uint64_t run_from_ = 0; // the step its run started in
    std::uint64_t hit_at_ = 0;   // the step its run ended in
};

} // namespace gyre
