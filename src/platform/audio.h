#pragma once
// Live playback: the cues through SDL_mixer, the music bed locked to the steps, one mix.
#include "core/ports.h"
#include "core/result.h"
#include "platform/synth.h"
#include "platform/synth_music.h"
#include <future>
#include <memory>
#include <optional>
#include <string>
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
    /// Opens the audio device on a thread of its own, with the sounds once they are made,
    /// while the game goes on: nothing is heard until it is open, the volumes, the pause and
    /// the bed the game gives it meanwhile are kept for it, and a device that cannot be opened
    /// leaves the game silent after one line on stderr. Without threads it opens at once.
    static std::unique_ptr<sdl_audio> open_beside(std::future<std::vector<sound_buffer>> sounds);
    /// Whether the device is open: false while it is still being opened beside the game, and
    /// for good once it could not be.
    bool is_open() { return ready() != nullptr; }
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
    // A device being opened beside the game, or why it could not be.
    struct opening {
        std::unique_ptr<device> d;
        std::string failed;
    };
    explicit sdl_audio(std::unique_ptr<device> d);
    explicit sdl_audio(std::future<std::shared_ptr<opening>> arriving);
    static result<std::unique_ptr<device>> open_device(const std::vector<sound_buffer>& sounds);
    device* ready();
    void apply_volumes();
    void hold(bool paused);
    static void report(const opening& opened);

    std::unique_ptr<device> device_;
    std::future<std::shared_ptr<opening>> arriving_; // the device being opened
    double master_ = 1, music_ = 1, effects_ = 1;
    bool paused_ = false;
    std::optional<music_bed> bed_; // given before the device is open
};

} // namespace gyre
