// The program's sound on disk: the exported sounds and the offline mix of a headless run.
#include "e2e/support.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace gyre::testing {
namespace {

// A WAV as SDL reads it: its format and length in samples, or nothing.
struct wav_info {
    bool ok = false;
    SDL_AudioSpec format{};
    Uint32 bytes = 0;
};

wav_info read_wav_info(const std::filesystem::path& p) {
    wav_info info;
    Uint8* data = nullptr;
    if (SDL_LoadWAV(p.c_str(), &info.format, &data, &info.bytes)) {
        info.ok = true;
        SDL_FreeWAV(data);
    }
    return info;
}

TEST(sound_files, export_writes_the_twelve_sounds_as_mono_wav) {
    const auto dir = temp_dir("export");
    const auto r = run_gyre("--export-sounds " + (dir / "out").string() + " --data-dir " +
                            (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.output;
    for (std::string_view name :
         {"kick", "snare", "dubstep_growl_short", "dubstep_growl_1", "dubstep_growl_3",
          "dubstep_growl_4", "dubstep_growl_5", "long_screech_2", "machine_hydraulics",
          "drop_stab_1", "drop_stab_2", "muffled_bass_1"}) {
        SCOPED_TRACE(name);
        const auto info = read_wav_info(dir / "out" / (std::string(name) + ".wav"));
        ASSERT_TRUE(info.ok) << SDL_GetError();
        EXPECT_EQ(info.format.channels, 1);
        EXPECT_EQ(info.format.freq, 44100);
        // Every sound is a short cue: more than a blip, less than a few seconds.
        EXPECT_GT(info.bytes, 44100u * 2 / 10);
        EXPECT_LT(info.bytes, 44100u * 2 * 4);
    }
}

TEST(sound_files, a_headless_run_mixes_its_cues_into_a_wav_as_long_as_the_run) {
    const auto dir = temp_dir("mix");
    write_file(dir / "run.txt", "10 click play_button\n");
    const auto r =
        run_gyre("--headless --steps 600 --seed 3 --input " + (dir / "run.txt").string() +
                 " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto info = read_wav_info(dir / "run.wav");
    ASSERT_TRUE(info.ok) << SDL_GetError();
    EXPECT_EQ(info.format.channels, 1);
    EXPECT_EQ(info.bytes, 600u * 44100 / 60 * 2) << "ten seconds of 16-bit mono";
}

// The samples of a 16-bit WAV, or nothing.
std::vector<Sint16> samples_of(const std::filesystem::path& p) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    std::vector<Sint16> out;
    if (!SDL_LoadWAV(p.c_str(), &format, &data, &bytes)) return out;
    out.resize(bytes / 2);
    std::memcpy(out.data(), data, out.size() * 2);
    SDL_FreeWAV(data);
    return out;
}

TEST(sound_files, the_mix_follows_the_sound_choice_of_the_settings_file) {
    const auto dir = temp_dir("mixchoice");
    write_file(dir / "run.txt", "10 click play_button\n");
    struct choice {
        const char* settings;
        bool heard;
    };
    for (const auto& c :
         {choice{"[general]\nsound=1\n", false}, choice{"[general]\nsound=0\n", true}}) {
        SCOPED_TRACE(c.settings);
        write_file(dir / "gamedata.ini", c.settings);
        const auto r =
            run_gyre("--headless --steps 400 --seed 3 --input " + (dir / "run.txt").string() +
                     " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        const auto mix = samples_of(dir / "run.wav");
        ASSERT_EQ(mix.size(), 400u * 44100 / 60);
        int loudest = 0;
        for (Sint16 v : mix) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        // The heartbeat and the run's first cues fall inside these seconds.
        if (c.heard) {
            EXPECT_GT(loudest, 3000);
        } else {
            EXPECT_EQ(loudest, 0);
        }
    }
}

TEST(sound_files, a_mix_needs_a_headless_run_and_a_writable_place) {
    const auto dir = temp_dir("mixbad");
    const auto windowed = run_gyre("--audio-out x.wav --data-dir " + dir.string());
    EXPECT_EQ(windowed.status, 2);
    EXPECT_NE(windowed.output.find("--audio-out needs --headless"), std::string::npos)
        << windowed.output;
    const auto nowhere =
        run_gyre("--headless --steps 30 --audio-out " + (dir / "no" / "such" / "x.wav").string() +
                 " --data-dir " + dir.string());
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.output.find("gyre: "), std::string::npos) << nowhere.output;
}

} // namespace
} // namespace gyre::testing
