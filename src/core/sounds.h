#pragma once
// The named sounds of the game, and a sound port that records what was played.
#include "core/ports.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// Every sound the attacks cue, by name.
inline constexpr std::array<std::string_view, 12> sound_names{"kick",
                                                              "snare",
                                                              "dubstep_growl_short",
                                                              "dubstep_growl_1",
                                                              "dubstep_growl_3",
                                                              "dubstep_growl_4",
                                                              "dubstep_growl_5",
                                                              "long_screech_2",
                                                              "machine_hydraulics",
                                                              "drop_stab_1",
                                                              "drop_stab_2",
                                                              "muffled_bass_1"};

/// Whether name is one of the game's sounds.
inline bool is_sound_name(std::string_view name) {
    for (auto n : sound_names)
        if (n == name) return true;
    return false;
}

/// One cue as it was played: the step, the sound and the master volume then.
struct sound_event {
    std::uint64_t step = 0; ///< step in which it was played (from 1)
    std::string name;       ///< which sound
    double volume = 1;      ///< master volume at that moment
};

/// Records every cue and the master volume, for traces and offline renders; it
/// can pass the calls on to a real port.
class recording_sound final : public sound_port {
  public:
    /// Records, and forwards to `next` when given.
    explicit recording_sound(sound_port* next = nullptr) : next_(next) {}
    void play(std::string_view name) override {
        // The strings of earlier steps are reused, so a busy run allocates nothing here.
        if (step_count_ < step_names_.size())
            step_names_[step_count_].assign(name);
        else
            step_names_.emplace_back(name);
        ++step_count_;
        if (keep_log_) log_.push_back({step_, std::string(name), volume_});
        if (next_) next_->play(name);
    }
    void set_master_volume(double v) override {
        volume_ = v;
        if (next_) next_->set_master_volume(v);
    }
    void set_music_volume(double v) override {
        music_volume_ = v;
        if (next_) next_->set_music_volume(v);
    }
    void set_effects_volume(double v) override {
        effects_volume_ = v;
        if (next_) next_->set_effects_volume(v);
    }
    /// Starts a new step: the per-step list empties.
    void begin_step(std::uint64_t step) {
        step_ = step;
        step_count_ = 0;
    }
    /// Keeps every event for an offline render.
    void keep_log(bool on) { keep_log_ = on; }
    /// Names played in the current step, in order.
    std::vector<std::string> step_names() const {
        return {step_names_.begin(),
                step_names_.begin() + static_cast<std::ptrdiff_t>(step_count_)};
    }
    /// How many names were played in the current step.
    std::size_t step_count() const { return step_count_; }
    /// The i-th name played in the current step (i < step_count()).
    const std::string& step_name(std::size_t i) const { return step_names_[i]; }
    /// Every event, when the log is kept.
    const std::vector<sound_event>& log() const { return log_; }
    /// The master volume.
    double master_volume() const { return volume_; }
    /// The music bed's volume under the master volume.
    double music_volume() const { return music_volume_; }
    /// The effects' volume under the master volume.
    double effects_volume() const { return effects_volume_; }

  private:
    sound_port* next_;
    std::uint64_t step_ = 0;
    double volume_ = 1;
    double music_volume_ = 1;
    double effects_volume_ = 1;
    bool keep_log_ = false;
    std::vector<std::string> step_names_; // the first step_count_ are this step's
    std::size_t step_count_ = 0;
    std::vector<sound_event> log_;
};

} // namespace gyre
