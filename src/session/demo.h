#pragma once
// A demo run: a world of its own that starts its run by a click on its own play button and
// lets the autopilot steer. It writes nowhere: its settings live in memory, seeded with the
// player's sound choice, and its cues reach the speakers under the volumes the game set,
// which it never changes. Its record is one no demo can beat, so it never sets one of its
// own, never tells of a new one and never shows the new player's hint.
//
// A plan of the autopilot can take a few hundred milliseconds, far more than a frame, so the
// autopilot steers a copy of the demo on a thread of its own, a few seconds ahead, and the
// demo shown steps with the input the copy stepped with: the same world, step for step.
// Without threads (the web build) the copy steps ahead in the frames' spare time instead.
#include "core/field.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/threads.h"
#include "core/world.h"
#include "search/autopilot.h"
#include "settings/kept_storage.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#if GYRE_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace gyre {

/// The longest a demo's run plays: a minute, long enough to reach the last phase.
inline constexpr std::uint64_t demo_run_steps = 60 * steps_per_second;
/// Steps a demo stays on after its run ends at a hit, so the hit is seen.
inline constexpr std::uint64_t demo_steps_after_hit = steps_per_second;
/// Steps its click may take to start the run before the demo gives up.
inline constexpr std::uint64_t demo_start_steps = 10;
/// The record a demo holds: longer than any demo's run.
inline constexpr double demo_record = demo_run_steps / steps_per_second + 1;
/// How far the steered copy may run ahead of the demo shown: longer than any plan takes.
inline constexpr std::uint64_t demo_lead_steps = 4 * steps_per_second;

struct demo_start;

/// Somewhere else a demo's steered copy can run where the game has no threads of its own (the
/// web build's worker): it steps a copy launched as the demo is and hands back the input of
/// each of its steps as they come, so no plan of the autopilot holds the game's frames.
class demo_steering {
  public:
    virtual ~demo_steering() = default;
    /// Starts a copy of the demo `s`, dropping any earlier one.
    virtual void begin(const demo_start& s) = 0;
    /// The inputs of the copy's steps that came since the last call, in order; `over` is set
    /// once the copy has ended and all of them came.
    virtual std::vector<input_frame> arrived(bool& over) = 0;
};

/// What a demo starts from.
struct demo_start {
    std::function<void(world&)> launch;            ///< how its field is built
    std::optional<int> only_attack = std::nullopt; ///< the practice mode `launch` builds, if any
    std::uint64_t seed = 0;                        ///< the seed of its cameras
    int sound = 0;             ///< the sound toggle's state, 1 off: the player's
    sound_port* out = nullptr; ///< where its sounds play; nowhere when null
    /// Where its steered copy runs, without threads; null: in the frames' spare time.
    demo_steering* steering = nullptr;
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

/// A demo's world with what it stands on: its settings in memory, its seed, its cues.
struct demo_field {
    /// Launches the field of `s`, its cues played on `out` (none when null).
    demo_field(const demo_start& s, sound_port* out);
    demo_field(const demo_field&) = delete;
    demo_field& operator=(const demo_field&) = delete;
    /// Runs one step with `in`.
    void step(const input_frame& in);
    /// The click on the play button that starts the run, in the first two steps; after
    /// them, nothing.
    input_frame clicking() const;
    /// Whether the demo is over: its run lasted its length or ended at a hit a moment ago,
    /// or it could not start one.
    bool over() const;

    cues_only out;              ///< where its cues go on to
    recording_sound cues;       ///< the cues of its last step
    no_storage nothing;         ///< under its settings: nothing of the player's
    kept_storage storage;       ///< its settings
    fixed_seed seeds;           ///< its seed
    world w;                    ///< the world
    std::uint64_t run_from = 0; ///< the step its run started in (0: not yet)
    std::uint64_t hit_at = 0;   ///< the step its run ended in (0: not yet)
};

/// The copy of a demo that the autopilot steers, on a thread of its own where there are
/// threads, else in the frames' spare time.
class demo_lead {
  public:
    /// Launches the copy and starts it.
    explicit demo_lead(const demo_start& s);
    /// Stops the thread and waits for it.
    ~demo_lead();
    demo_lead(const demo_lead&) = delete;
    demo_lead& operator=(const demo_lead&) = delete;

    /// The input of its step n (from 1), waiting for the thread to get there; no input past
    /// the demo's end.
    input_frame frame(std::uint64_t n);
    /// Whether the input of step n is there, or the copy is over: where the copy runs
    /// elsewhere it can be late, and the demo waits for it. With threads, always.
    bool ready(std::uint64_t n);
    /// Asks the thread to stop after the step it is on.
    void stop();
    /// Whether the thread has stopped, so destroying it waits for nothing.
    bool done() const;
    /// Without threads: steps the copy on ahead while `time_left` says there is time, as far
    /// as it may lead. With them, the thread does that, and this nothing.
    void work_ahead(const std::function<bool()>& time_left);

  private:
    // Whether the copy may step on: it is not over and not as far ahead as it may go.
    bool may_step_on() const;
    // Steps the copy once, keeping the input it stepped with.
    void step_copy();

    demo_field field_;
    autopilot pilot_;
    std::vector<input_frame> frames_; // frames_[k] is the input of step k + 1
    std::uint64_t wanted_ = 0;        // the last step asked for
    bool done_ = false;
#if !GYRE_THREADS
    demo_steering* steering_ = nullptr; // where the copy runs, if not here
    bool steered_over_ = false;         // the copy there has ended
#endif
#if GYRE_THREADS
    void run(std::stop_token stop);

    mutable std::mutex lock_;
    std::condition_variable_any changed_;
    std::jthread thread_; // last: it starts once the rest is built
#endif
};

/// One demo as it is shown, step by step, from its launch to its end.
class demo_run {
  public:
    /// Launches the demo's field and starts its steered copy ahead of it.
    explicit demo_run(const demo_start& s);

    /// Runs the next step: the click on the play button first, then the autopilot steers.
    /// A copy steered elsewhere that is not there yet holds the demo for the tick.
    void step();
    /// Whether it is over: its run lasted its length or ended at a hit a moment ago, or it
    /// could not start one.
    bool over() const { return field_.over(); }
    /// Its world.
    world& game() { return field_.w; }
    /// Its world, to look at.
    const world& game() const { return field_.w; }
    /// The cues of its last step.
    const recording_sound& cues() const { return field_.cues; }
    /// The step its run started in (0: not yet).
    std::uint64_t run_started() const { return field_.run_from; }
    /// The seed of its cameras.
    std::uint64_t seed() const { return seed_; }
    /// Hands over its steered copy, told to stop, so that whoever drops the demo need not
    /// wait for a plan the copy is in the middle of.
    std::unique_ptr<demo_lead> let_go();
    /// Lets its steered copy step ahead while `time_left` says there is time (without
    /// threads; with them it steps on its own).
    void work_ahead(const std::function<bool()>& time_left) {
        if (lead_) lead_->work_ahead(time_left);
    }

  private:
    std::uint64_t seed_;
    demo_field field_;
    std::unique_ptr<demo_lead> lead_;
};

} // namespace gyre
