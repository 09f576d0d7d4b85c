// Reading WAV files from outside: the header checked against the file by our own walk of its
// chunks, then SDL's decoder and converter on what was found sound.
#include "platform/wav_reader.h"
#include "core/files.h"
#include "core/warning.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <system_error>

namespace gyre {

namespace {

constexpr std::uint16_t format_pcm = 0x0001, format_ms_adpcm = 0x0002, format_float = 0x0003,
                        format_alaw = 0x0006, format_mulaw = 0x0007, format_ima_adpcm = 0x0011,
                        format_extensible = 0xfffe;

std::uint32_t u32_at(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint16_t u16_at(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

void put_u32_at(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// What the header says of the sound, as far as the memory it needs goes.
struct wav_layout {
    std::uint16_t format = 0, channels = 0, block_align = 0, samples_per_block = 0;
    std::uint32_t rate = 0;
    std::uint64_t data_bytes = 0;
    bool has_format = false, has_data = false;
};

// Walks the chunks of a RIFF WAVE file. A chunk that claims more bytes than the file holds
// fails, except the sound data itself, which a recording cut short still plays from: its
// size is brought down to what is there, so the decoder never reserves what is not.
result<wav_layout> walk_chunks(std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return failure{"it is not a WAV file"};
    put_u32_at(b, 4, static_cast<std::uint32_t>(std::min<std::size_t>(b.size() - 8, UINT32_MAX)));
    wav_layout w;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint64_t size = u32_at(b, at + 4);
        const std::size_t held = b.size() - (at + 8);
        if (id == "data") {
            if (size > held) put_u32_at(b, at + 4, static_cast<std::uint32_t>(held));
            w.data_bytes = std::min<std::uint64_t>(size, held);
            w.has_data = true;
            break; // the decoder reads no further either
        }
        if (size > held) return failure{"its header claims more than the file holds"};
        if (id == "fmt " && size >= 16 && !w.has_format) {
            const std::size_t f = at + 8;
            w.has_format = true;
            w.format = u16_at(b, f);
            w.channels = u16_at(b, f + 2);
            w.rate = u32_at(b, f + 4);
            w.block_align = u16_at(b, f + 12);
            if (size >= 20) w.samples_per_block = u16_at(b, f + 18);
            if (w.format == format_extensible && size >= 26) w.format = u16_at(b, f + 24);
        }
        at += 8 + size + (size & 1);
    }
    if (!w.has_format) return failure{"it has no format chunk"};
    if (!w.has_data || w.data_bytes == 0) return failure{"it holds no samples"};
    return w;
}

// The sample frames the data decodes to, at most; nothing for formats SDL does not read.
std::optional<std::uint64_t> frames_of(const wav_layout& w) {
    if (w.block_align == 0) return std::nullopt;
    const std::uint64_t blocks = (w.data_bytes + w.block_align - 1) / w.block_align;
    switch (w.format) {
    case format_pcm:
    case format_float:
    case format_alaw:
    case format_mulaw:
        return w.data_bytes / w.block_align;
    case format_ms_adpcm:
    case format_ima_adpcm: {
        // Four bits a sample and a few whole samples in each block's header, at most.
        const std::uint64_t most = 2u * w.block_align + 2;
        const std::uint64_t each = w.samples_per_block ? w.samples_per_block : most;
        return blocks * std::min(each, most);
    }
    default:
        return std::nullopt;
    }
}

// Checks that the sound is one the game can take before anything is decoded.
result<void> check_layout(const wav_layout& w) {
    if (w.channels == 0 || w.channels > 8)
        return failure{"it has " + std::to_string(w.channels) + " channels (1 to 8 can be read)"};
    if (w.rate == 0) return failure{"its sample rate is 0"};
    const auto frames = frames_of(w);
    if (!frames) return {}; // SDL names the format it cannot read
    if (static_cast<double>(*frames) / w.rate > largest_sound_seconds)
        return failure{"it is longer than " + std::to_string(largest_sound_seconds) + " seconds"};
    // Decoded, every sample is at most a 32-bit number.
    if (*frames * w.channels * 4 > largest_decoded_sound)
        return failure{"it would take more than " + std::to_string(largest_decoded_sound >> 20) +
                       " MiB to decode"};
    return {};
}

struct wav_deleter {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

result<std::vector<float>> to_mono_float(const SDL_AudioSpec& source, const Uint8* data,
                                         Uint32 length) {
    // Nothing to convert (and nothing to copy from: SDL may hand back no buffer at all).
    if (length == 0 || !data) return failure{"it holds no samples"};
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                         AUDIO_F32SYS, 1, synth_sample_rate);
    if (needed < 0) return failure{SDL_GetError()};
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), data, length);
    std::size_t bytes = length;
    if (needed > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) return failure{SDL_GetError()};
        bytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(bytes / sizeof(float));
    if (samples.empty()) return failure{"it holds no samples"};
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // A float file may hold NaN or infinity, which would sound as full scale, even muted.
    for (float& x : samples)
        if (!std::isfinite(x)) x = 0.0f;
    return samples;
}

} // namespace

result<sound_buffer> decode_wav(std::string bytes, std::string name) {
    auto layout = walk_chunks(bytes);
    if (!layout) return failure{layout.error()};
    if (auto fits = check_layout(*layout); !fits) return failure{fits.error()};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return failure{SDL_GetError()};
    SDL_AudioSpec source{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // freesrc = 1: SDL closes the stream whether or not it could read it.
    if (!SDL_LoadWAV_RW(rw, 1, &source, &raw, &length)) return failure{SDL_GetError()};
    const std::unique_ptr<Uint8, wav_deleter> data(raw);
    auto samples = to_mono_float(source, data.get(), length);
    if (!samples) return failure{samples.error()};
    return sound_buffer{std::move(name), synth_sample_rate, std::move(*samples)};
}

result<sound_buffer> read_wav(const std::filesystem::path& file, std::string name) {
    auto bytes = read_bounded_file(file, largest_sound_file, "it");
    if (!bytes) return failure{bytes.error()};
    return decode_wav(std::move(*bytes), std::move(name));
}

void apply_sound_overrides(std::vector<sound_buffer>& sounds,
                           const std::filesystem::path& data_dir) {
    for (auto& s : sounds) {
        const auto file = data_dir / "sounds" / (s.name + ".wav");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        if (auto replacement = read_wav(file, s.name))
            s = std::move(*replacement);
        else
            warn("ignoring sounds/" + s.name + ".wav: " + replacement.error());
    }
}

} // namespace gyre
