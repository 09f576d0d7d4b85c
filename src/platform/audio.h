#pragma once
// Live playback: the cues through SDL_mixer, the music bed locked to the steps, one mix.
#include "core/ports.h"
#include "core/result.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include <memory>
#include <string_view>
#include <vector>

namespace gyre {

/// Plays the game's sounds through SDL_mixer and the music bed beside them: the cues and the
/// death sound under the effects volume, the bed under the music volume, both under the
/// master volume, the bed ducked under the cues and the whole mix under one ceiling.
class sdl_audio final : public sound_port {
  public:
    /// Opens the audio device and loads the sounds and the bed (no layers: none yet); fails
    /// with "no audio device (<SDL error>)" when no device can be opened. A sound that cannot
    /// be loaded is skipped with one line on stderr.
    static result<std::unique_ptr<sdl_audio>> open(const std::vector<sound_buffer>& sounds,
                                                   music_bed bed = {});
    /// Stops every voice, frees the sounds, closes the device and SDL's audio.
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;
    /// Plays the named sound on a free channel (the oldest when all are busy); an unknown
    /// name plays nothing.
    void play(std::string_view name) override;
    /// Sets the volume of every sound at once, playing or not, 0 silent to 1 full.
    void set_master_volume(double v) override;
    /// Sets the bed's volume under the master volume, 0 silent to 1 full, ramped in 10 ms.
    void set_music_volume(double v) override;
    /// Sets the cues' and the death sound's volume under the master volume, 0 to 1, at once
    /// for every channel, playing or not.
    void set_effects_volume(double v) override;
    /// Brings in the bed once it is made, if none plays yet: it joins at the next step, in
    /// time with it.
    void attach_bed(music_bed bed);
    /// The music of the step the game has just run: the bed follows it, and a death in it
    /// plays the death sound. Called once after every step.
    void music(const music_frame& f);
    /// Holds every sound and the bed where they are, for a pause of the game.
    void pause();
    /// Lets the sounds go on; the bed comes back in with the next step.
    void resume();

  private:
    struct device;
    explicit sdl_audio(std::unique_ptr<device> d);
    void apply_volumes();
    std::unique_ptr<device> device_;
};

} // namespace gyre
