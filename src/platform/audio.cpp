// Live playback: the synthesised sounds as SDL_mixer chunks on 64 channels.
#include "platform/audio.h"
#include "platform/limiter.h"
#include "platform/sdl_handles.h"
#include "platform/wav.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <utility>

namespace gyre {

namespace {

// Enough that the densest drop, every cue overlapping, never loses one.
constexpr int mixer_channels = 64;
constexpr int device_rate = 44100;
// Small enough that a cue is heard within a frame or two of its step.
constexpr int device_buffer_frames = 1024;

// The open mixer device, closed with its owner.
using mixer_device = held_open<Mix_CloseAudio>;

// Opens the device; the failure is SDL's reason alone.
result<mixer_device> open_mixer_device() {
    if (Mix_OpenAudio(device_rate, AUDIO_S16SYS, 2, device_buffer_frames) != 0)
        return failure{SDL_GetError()};
    return mixer_device();
}

// Every voice is mixed at half level, so SDL_mixer's own sum has room for two loud cues at
// once before it would clip; the post-mix pass doubles the sum back under the soft ceiling.
constexpr int voice_level = MIX_MAX_VOLUME / 2;
constexpr float mix_gain = static_cast<float>(MIX_MAX_VOLUME) / voice_level;

void limit_mix(void*, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int count = bytes / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        const float x = soft_limit(mix_gain * static_cast<float>(samples[i]) / 32768.0f);
        samples[i] = static_cast<Sint16>(std::lround(x * 32767.0f));
    }
}

struct chunk_deleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using chunk_ptr = std::unique_ptr<Mix_Chunk, chunk_deleter>;

} // namespace

struct sdl_audio::device {
    // Declared in the order they open, so they close in the reverse.
    sdl_subsystem subsystem; // SDL's audio for as long as the player lives
    mixer_device mixer;
    std::map<std::string, chunk_ptr, std::less<>> chunks;
    int volume = MIX_MAX_VOLUME;

    device(sdl_subsystem&& s, mixer_device&& m) : subsystem(std::move(s)), mixer(std::move(m)) {}
    device(const device&) = delete;
    device& operator=(const device&) = delete;
    ~device() {
        // Silence every voice before its chunk is freed under it.
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
};

sdl_audio::sdl_audio(std::unique_ptr<device> d) : device_(std::move(d)) {}

sdl_audio::~sdl_audio() = default;

result<std::unique_ptr<sdl_audio>> sdl_audio::open(const std::vector<sound_buffer>& sounds) {
    auto subsystem = sdl_subsystem::open(SDL_INIT_AUDIO);
    if (!subsystem) return failure{"no audio device (" + subsystem.error() + ")"};
    auto mixer = open_mixer_device();
    if (!mixer) return failure{"no audio device (" + mixer.error() + ")"};
    auto d = std::make_unique<device>(std::move(*subsystem), std::move(*mixer));
    Mix_AllocateChannels(mixer_channels);
    Mix_Volume(-1, d->volume);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device was asked for 16-bit samples; the ceiling only knows how to bend those.
    const bool limited = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS;
    if (limited) Mix_SetPostMix(limit_mix, nullptr);
    for (const auto& s : sounds) {
        // SDL_mixer converts a WAV in memory to whatever format the device settled on.
        const auto bytes = encode_wav(s);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk_ptr chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
        if (!chunk) {
            std::cerr << "gyre: cannot load sound " << s.name << " (" << SDL_GetError() << ")\n";
            continue;
        }
        if (limited) Mix_VolumeChunk(chunk.get(), voice_level);
        d->chunks.insert_or_assign(s.name, std::move(chunk));
    }
    return std::unique_ptr<sdl_audio>(new sdl_audio(std::move(d)));
}

void sdl_audio::play(std::string_view name) {
    const auto found = device_->chunks.find(name);
    if (found == device_->chunks.end()) return;
    if (Mix_PlayChannel(-1, found->second.get(), 0) >= 0) return;
    // Every channel busy: the oldest voice has rung longest and is missed least.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) Mix_PlayChannel(oldest, found->second.get(), 0);
}

void sdl_audio::set_master_volume(double v) {
    device_->volume = static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
    // A channel keeps its volume between sounds, so this reaches later cues as well.
    Mix_Volume(-1, device_->volume);
}

} // namespace gyre
