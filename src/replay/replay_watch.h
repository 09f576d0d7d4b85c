#pragma once
// A replay's world played back: launched as the recording's was, numbered as the play was,
// stepped with the recorded input and judged as it goes. The window's viewer and a replay
// run without a window both watch a replay through it.
#include "core/input.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/world.h"
#include "replay/replay.h"
#include "replay/replay_check.h"
#include "replay/replay_storage.h"
#include "scripts/frame_script.h"
#include <cstdint>
#include <string_view>

namespace gyre {

/// A sound port that passes the world's sounds on, or lets them fall while muted; the volumes
/// always pass.
class gated_sound final : public sound_port {
  public:
    /// Passes on to `next`.
    explicit gated_sound(sound_port& next) : next_(next) {}
    void play(std::string_view name) override {
        if (!muted_) next_.play(name);
    }
    void set_master_volume(double v) override { next_.set_master_volume(v); }
    void set_music_volume(double v) override { next_.set_music_volume(v); }
    void set_effects_volume(double v) override { next_.set_effects_volume(v); }
    /// Mutes or opens the gate.
    void mute(bool on) { muted_ = on; }

  private:
    sound_port& next_;
    bool muted_ = false;
};

/// A replay's world and what it stands on: the settings its recording read, its seed, its
/// input, and the check that judges it.
class replay_watch {
  public:
    /// Launches the world of `r` (which must outlive the watch) and starts it; its sounds pass
    /// through the gate to `out` (nowhere when null), shut from the launch on when `muted`, and
    /// settings the replay does not hold are read from `fallback` (never written), if given.
    replay_watch(const replay& r, sound_port* out, storage_port* fallback, bool muted = false);
    replay_watch(const replay_watch&) = delete;
    replay_watch& operator=(const replay_watch&) = delete;

    /// Runs one step: the replay's input up to its last step, nothing held after it.
    void step();
    /// The world watched.
    world& game() { return world_; }
    /// The world watched, to look at.
    const world& game() const { return world_; }
    /// The cues of the last step, as they passed the gate.
    const recording_sound& cues() const { return cues_; }
    /// Mutes the world's sounds, or lets them through again.
    void mute(bool on) { gate_.mute(on); }
    /// Whether the verdict is in: the run ended, or the replay reached its last step.
    bool decided() const { return check_.decided(); }
    /// The verdict, once decided; null before.
    const replay_verdict* verdict() const { return check_.decided() ? &check_.verdict() : nullptr; }

  private:
    const replay& replay_;
    recording_sound cues_;
    gated_sound gate_;
    replay_storage storage_;
    fixed_seed seeds_;
    world world_;
    frame_driver driver_;
    replay_check check_;
    vec2 last_pointer_;
};

} // namespace gyre
