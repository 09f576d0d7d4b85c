// Sound files in the data folder that hold no numbers.
#include "e2e/support.h"
#include <SDL.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

// A mono float WAV of `samples` at 44100 Hz.
std::string float_wav(const std::vector<float>& samples) {
    const auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    std::string data(samples.size() * 4, '\0');
    std::memcpy(data.data(), samples.data(), data.size());
    const std::string fmt = u16(3) + u16(1) + u32(44100) + u32(44100 * 4) + u16(4) + u16(32);
    const std::string body =
        "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(data_folders, a_sound_file_of_infinities_and_nans_is_silence_in_a_mix_muted_or_not) {
    const auto dir = temp_dir("nans");
    std::vector<float> odd(4410), silent(4410, 0.0f);
    for (std::size_t i = 0; i < odd.size(); ++i)
        odd[i] = i % 3 == 0   ? std::numeric_limits<float>::quiet_NaN()
                 : i % 3 == 1 ? std::numeric_limits<float>::infinity()
                              : -std::numeric_limits<float>::infinity();
    // The title screen's heartbeat replaced by a file that holds no numbers, and by silence.
    const auto mix_with = [&](const std::vector<float>& heartbeat, const char* settings,
                              const std::string& name) {
        const auto data = dir / name;
        fs::create_directories(data / "sounds");
        write_file(data / "sounds" / "muffled_bass_1.wav", float_wav(heartbeat));
        write_file(data / "gamedata.ini", settings);
        const auto out = run_gyre("--headless --steps 300 --seed 3 --audio-out " +
                                  (data / "mix.wav").string() + " --data-dir " + data.string());
        EXPECT_EQ(out.status, 0) << out.output;
        return read_file(data / "mix.wav");
    };
    // Muted, nothing at all is heard.
    const std::string muted = mix_with(odd, "[general]\nsound=1\n", "muted");
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(muted.data(), static_cast<int>(muted.size()));
    ASSERT_TRUE(SDL_LoadWAV_RW(rw, 1, &format, &data, &bytes)) << SDL_GetError();
    int loudest = 0;
    for (Uint32 i = 0; i + 1 < bytes; i += 2) {
        Sint16 v = 0;
        std::memcpy(&v, data + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    SDL_FreeWAV(data);
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(loudest, 0);
    // Heard, the music plays on and the heartbeat is as silent as a file of silence.
    const std::string heard = mix_with(odd, "[general]\nsound=0\n", "heard");
    EXPECT_GT(heard.size(), 44u);
    EXPECT_TRUE(heard == mix_with(silent, "[general]\nsound=0\n", "silent"));
}

} // namespace
} // namespace gyre::testing
