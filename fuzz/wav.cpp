// Sound files from outside: any bytes either decode into a sound the game can play, finite and
// no longer than it takes, or fail with a reason.
#include "platform/wav_reader.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto s =
        gyre::decode_wav(std::string(reinterpret_cast<const char*>(data), size), "probe");
    if (!s) {
        if (s.error().empty()) __builtin_trap();
        return 0;
    }
    if (s->samples.empty() || s->sample_rate != gyre::synth_sample_rate) __builtin_trap();
    // The longest sound, with room for the converter's rounding.
    if (s->samples.size() >
        static_cast<std::size_t>(gyre::largest_sound_seconds + 1) * gyre::synth_sample_rate)
        __builtin_trap();
    for (float x : s->samples)
        if (!std::isfinite(x)) __builtin_trap();
    return 0;
}
