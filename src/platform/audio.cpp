// Live playback: the synthesised sounds as SDL_mixer chunks on 64 channels, and the bed and
// the master bus in SDL_mixer's post-mix, on the audio thread.
#include "platform/audio.h"
#include "core/warning.h"
#include "platform/alsa_quiet.h"
#include "platform/sdl_handles.h"
#include "sound/bed_follower.h"
#include "sound/mix.h"
#include "sound/offline_mix.h"
#include "sound/wav.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace gyre {

namespace {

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

// Every voice is mixed at half level, so SDL_mixer's own 16-bit sum has room for several loud
// cues at once before it would clip; the post-mix doubles the sum back.
constexpr int voice_level = MIX_MAX_VOLUME / 2;
constexpr float mix_gain = static_cast<float>(MIX_MAX_VOLUME) / voice_level;

struct chunk_deleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using chunk_ptr = std::unique_ptr<Mix_Chunk, chunk_deleter>;

} // namespace

namespace live {

// What the main thread shares with the audio thread, under `lock`. The lock is never held
// while calling SDL_mixer, which takes the device's own lock, so the two never wait on each
// other.
struct live_mix {
    std::mutex lock;
    int channels = 2;
    int rate = 44100;
    bool mixed = false; // the device takes the post-mix: 16-bit samples
    music_bed bed;
    std::optional<bed_follower> follower;
    master_bus bus;
    std::vector<float> bed_block;

    // The audio thread's end of the mix: the cues SDL_mixer has summed (the same on every
    // channel, the sounds being mono), the bed beside them, and the master bus over both.
    void mix(Sint16* samples, int bytes) {
        const int width = std::max(channels, 1);
        const auto frames =
            static_cast<std::size_t>(bytes / static_cast<int>(sizeof(Sint16)) / width);
        const std::lock_guard<std::mutex> hold(lock);
        bed_block.assign(frames, 0.0f);
        if (follower) follower->render(bed_block.data(), frames);
        for (std::size_t f = 0; f < frames; ++f) {
            Sint16* frame = samples + f * static_cast<std::size_t>(width);
            float cues = 0;
            for (int c = 0; c < width; ++c) cues += frame[c];
            cues = mix_gain * cues / (32768.0f * static_cast<float>(width));
            const auto out =
                static_cast<Sint16>(std::lround(bus.tick(cues, bed_block[f]) * 32767.0f));
            for (int c = 0; c < width; ++c) frame[c] = out;
        }
    }
};

void post_mix(void* context, Uint8* stream, int bytes) {
    static_cast<live_mix*>(context)->mix(reinterpret_cast<Sint16*>(stream), bytes);
}

} // namespace live

struct sdl_audio::device {
    // Declared in the order they open, so they close in the reverse.
    std::unique_ptr<alsa_quiet> quiet; // ALSA's own messages kept off stderr
    sdl_subsystem subsystem;           // SDL's audio for as long as the player lives
    mixer_device mixer;
    std::map<std::string, chunk_ptr, std::less<>> chunks;
    double master = 1, music = 1, effects = 1;
    live::live_mix live;

    device(std::unique_ptr<alsa_quiet> q, sdl_subsystem&& s, mixer_device&& m)
        : quiet(std::move(q)), subsystem(std::move(s)), mixer(std::move(m)) {}
    device(const device&) = delete;
    device& operator=(const device&) = delete;
    ~device() {
        // Silence every voice and the post-mix before their data is freed under them.
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
};

sdl_audio::sdl_audio(std::unique_ptr<device> d) : device_(std::move(d)) {}

sdl_audio::~sdl_audio() = default;

result<std::unique_ptr<sdl_audio>> sdl_audio::open(const std::vector<sound_buffer>& sounds,
                                                   music_bed bed) {
    // Without a sound card ALSA would print lines of its own before SDL gives up on it.
    auto quiet = std::make_unique<alsa_quiet>();
    auto subsystem = sdl_subsystem::open(SDL_INIT_AUDIO);
    if (!subsystem) return failure{"no audio device (" + subsystem.error() + ")"};
    auto mixer = open_mixer_device();
    if (!mixer) return failure{"no audio device (" + mixer.error() + ")"};
    auto d = std::make_unique<device>(std::move(quiet), std::move(*subsystem), std::move(*mixer));
    Mix_AllocateChannels(static_cast<int>(most_voices));
    Mix_Volume(-1, MIX_MAX_VOLUME);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device was asked for 16-bit samples; the post-mix only knows how to mix those.
    const bool mixed = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS;
    d->live.channels = channels;
    d->live.rate = rate;
    d->live.mixed = mixed;
    for (const auto& s : sounds) {
        // SDL_mixer converts a WAV in memory to whatever format the device settled on.
        const auto bytes = encode_wav(s);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk_ptr chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
        if (!chunk) {
            warn("cannot load sound " + s.name + " (" + SDL_GetError() + ")");
            continue;
        }
        if (mixed) Mix_VolumeChunk(chunk.get(), voice_level);
        d->chunks.insert_or_assign(s.name, std::move(chunk));
    }
    if (mixed) Mix_SetPostMix(live::post_mix, &d->live);
    std::unique_ptr<sdl_audio> audio(new sdl_audio(std::move(d)));
    audio->attach_bed(std::move(bed));
    return audio;
}

void sdl_audio::play(std::string_view name) {
    const auto found = device_->chunks.find(name);
    if (found == device_->chunks.end()) return;
    if (Mix_PlayChannel(-1, found->second.get(), 0) >= 0) return;
    // Every channel busy: the oldest voice has rung longest and is missed least.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) Mix_PlayChannel(oldest, found->second.get(), 0);
}

void sdl_audio::attach_bed(music_bed bed) {
    auto& live = device_->live;
    if (!live.mixed || bed.layers[0].size() != bed_loop_frames) return;
    const std::lock_guard<std::mutex> hold(live.lock);
    if (live.follower) return;
    live.bed = std::move(bed);
    live.follower.emplace(live.bed, live.rate);
    live.follower->set_level(static_cast<float>(device_->master * device_->music));
}

void sdl_audio::apply_volumes() {
    const double effects = device_->master * device_->effects;
    // A channel keeps its volume between sounds, so this reaches later cues as well.
    Mix_Volume(-1, static_cast<int>(std::lround(effects * MIX_MAX_VOLUME)));
    const std::lock_guard<std::mutex> hold(device_->live.lock);
    if (device_->live.follower)
        device_->live.follower->set_level(static_cast<float>(device_->master * device_->music));
}

void sdl_audio::set_master_volume(double v) {
    device_->master = std::clamp(v, 0.0, 1.0);
    apply_volumes();
}

void sdl_audio::set_music_volume(double v) {
    device_->music = std::clamp(v, 0.0, 1.0);
    apply_volumes();
}

void sdl_audio::set_effects_volume(double v) {
    device_->effects = std::clamp(v, 0.0, 1.0);
    apply_volumes();
}

void sdl_audio::music(const music_frame& f) {
    {
        const std::lock_guard<std::mutex> hold(device_->live.lock);
        if (device_->live.follower) device_->live.follower->push(f);
    }
    if (f.death) play(death_sound_name);
}

void sdl_audio::pause() {
    Mix_Pause(-1);
    const std::lock_guard<std::mutex> hold(device_->live.lock);
    if (device_->live.follower) device_->live.follower->pause(true);
}

void sdl_audio::resume() {
    Mix_Resume(-1);
    const std::lock_guard<std::mutex> hold(device_->live.lock);
    if (device_->live.follower) device_->live.follower->pause(false);
}

} // namespace gyre
