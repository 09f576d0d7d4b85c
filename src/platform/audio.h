#pragma once
// Live playback of the game's sounds through SDL_mixer.
#include "core/ports.h"
#include "core/result.h"
#include "platform/synth.h"
#include <memory>
#include <string_view>
#include <vector>

namespace gyre {

/// Plays the game's sounds through SDL_mixer under one master volume.
class sdl_audio final : public sound_port {
  public:
    /// Opens the audio device and loads the sounds; fails with "no audio device (<SDL error>)"
    /// when no device can be opened. A sound that cannot be loaded is skipped with one line
    /// on stderr.
    static result<std::unique_ptr<sdl_audio>> open(const std::vector<sound_buffer>& sounds);
    /// Stops every voice, frees the sounds, closes the device and SDL's audio.
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;
    /// Plays the named sound on a free channel (the oldest when all are busy); an unknown
    /// name plays nothing.
    void play(std::string_view name) override;
    /// Sets the volume of every channel at once, playing or not, 0 silent to 1 full.
    void set_master_volume(double v) override;

  private:
    struct device;
    explicit sdl_audio(std::unique_ptr<device> d);
    std::unique_ptr<device> device_;
};

} // namespace gyre
