#pragma once
// The offline mix of a headless run: the cues, the music bed and the death sound, mixed step
// by step as the speakers would have played them and streamed into a WAV file.
#include "core/result.h"
#include "core/sounds.h"
#include "headless/runner.h"
#include "music/music_director.h"
#include "sound/mix.h"
#include "sound/synth.h"
#include "sound/wav.h"
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// The longest run a mix can hold: a WAV file counts its bytes in 32 bits.
inline constexpr std::uint64_t most_mixed_steps = (0xffffffffull - 44) / 2 / step_frames;

/// The most sounds that play at once, live and offline: a new one takes the oldest's place.
inline constexpr std::size_t most_voices = 64;

/// Mixes a run into a WAV file step by step, as the live mixer plays it: a cue starts at its
/// step's first sample, (step - 1) / 60 seconds in; a volume change reaches every sound
/// already playing from its step on; the bed follows the music's frames to the sample; a
/// sound still ringing at the end is cut there. The same steps give the same bytes.
class offline_mix {
  public:
    /// Mixes these sounds (cues and the death sound) and this bed (null: no music), which
    /// must outlive the mix.
    offline_mix(const std::vector<sound_buffer>& sounds, const music_bed* bed);
    /// Starts the file; fails when it cannot, or when a sound is not at synth_sample_rate.
    result<void> open(const std::filesystem::path& file);
    /// Starts a sound in the current step; an unknown name plays nothing, as live.
    void play(std::string_view name);
    /// The volumes from the current step on: the master, and music and effects under it.
    void set_volumes(double master, double music, double effects);
    /// The music of the current step: the bed's section and place, and the death sound.
    void music(const music_frame& f);
    /// Mixes the current step into the file; fails from the first write that fails on.
    result<void> end_step();
    /// Writes the last samples and puts the file in place; when it fails, no file is left.
    result<void> finish();

  private:
    struct voice {
        const std::vector<float>* samples;
        std::size_t at;
    };
    result<void> write_out(std::span<const float> mixed);
    std::vector<const sound_buffer*> sounds_;
    std::map<std::string, const sound_buffer*, std::less<>> by_name_;
    std::vector<voice> voices_;
    std::optional<bed_player> bed_;
    master_bus bus_;
    wav_stream out_;
    std::vector<float> block_;
    float effects_gain_ = 1.0f;
    std::size_t to_skip_ = peak_limiter::lookahead; // the limiter's outputs from before the run
};

/// Feeds a headless run's steps to an offline mix: the cues and volumes the simulation set,
/// and the music its director draws from the world.
class run_recorder final : public step_observer {
  public:
    /// Records into `mix`, which must outlive the recorder.
    explicit run_recorder(offline_mix& mix) : mix_(mix) {}
    bool after_step(world& w, const recording_sound& sound) override;
    /// Why the recording stopped, when it did.
    const std::string& error() const { return error_; }

  private:
    offline_mix& mix_;
    music_director director_;
    std::string error_;
};

/// Mixes a list of cues into `total_steps` steps of WAV with no music: each event's volume is
/// the master volume from its step on, for every sound then playing.
result<void> render_audio(const std::filesystem::path& file, const std::vector<sound_event>& events,
                          const std::vector<sound_buffer>& sounds, std::uint64_t total_steps);

} // namespace gyre
