// Live playback through SDL_mixer, on SDL's dummy audio driver, and the bed through the
// real audio thread on its disk driver.
#include "platform/audio.h"
#include "sound/mix.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include "sound/test_sound_analysis.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace gyre {
namespace {

using namespace sound_test;

// Points SDL at one audio driver for the life of the guard.
class audio_driver {
  public:
    explicit audio_driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~audio_driver() { unsetenv("SDL_AUDIODRIVER"); }
    audio_driver(const audio_driver&) = delete;
    audio_driver& operator=(const audio_driver&) = delete;
};

class live_audio : public testing::Test {
  protected:
    static void SetUpTestSuite() { sounds_ = synthesise_sounds(); }
    static void TearDownTestSuite() { sounds_.clear(); }
    // The device with every sound loaded, or null after saying why it would not open.
    static std::unique_ptr<sdl_audio> open_audio() {
        auto opened = sdl_audio::open(sounds_);
        if (opened) return std::move(*opened);
        ADD_FAILURE() << opened.error();
        return nullptr;
    }
    static inline std::vector<sound_buffer> sounds_;
    audio_driver driver_{"dummy"};
};

TEST_F(live_audio, opens_on_the_dummy_driver_with_64_channels_at_full_volume) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(Mix_AllocateChannels(-1), 64);
    for (int ch = 0; ch < 64; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(live_audio, every_sound_plays_and_an_unknown_name_plays_nothing) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    audio->play("no_such_sound");
    EXPECT_EQ(Mix_Playing(-1), 0);
    for (const auto& s : sounds_) audio->play(s.name);
    EXPECT_EQ(Mix_Playing(-1), static_cast<int>(sounds_.size()));
}

TEST_F(live_audio, a_retriggered_sound_plays_again_and_a_full_mixer_takes_over_the_oldest) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    // The screech lasts seconds, so none of these ends while the test runs.
    audio->play("long_screech_2");
    audio->play("long_screech_2");
    EXPECT_EQ(Mix_Playing(-1), 2);
    for (int i = 0; i < 80; ++i) audio->play("long_screech_2");
    EXPECT_EQ(Mix_Playing(-1), 64);
}

TEST_F(live_audio, master_volume_reaches_playing_channels_and_later_ones) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    struct volume_case {
        double volume;
        int mixer_volume;
    };
    for (const auto& c : {volume_case{0.5, 64}, volume_case{0.0, 0}, volume_case{2.0, 128},
                          volume_case{-1.0, 0}, volume_case{0.25, 32}}) {
        SCOPED_TRACE(c.volume);
        audio->play("long_screech_2");
        audio->set_master_volume(c.volume);
        audio->play("machine_hydraulics");
        for (int ch = 0; ch < 64; ++ch) ASSERT_EQ(Mix_Volume(ch, -1), c.mixer_volume) << ch;
    }
}

TEST_F(live_audio, music_and_effects_volumes_sit_under_the_master_volume_and_the_toggle) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    struct volume_case {
        double master, music, effects;
        int mixer_volume; // the channels carry the cues: master times effects
    };
    const volume_case cases[] = {
        {1, 1, 1, 128}, {1, 0, 1, 128}, {1, 1, 0.5, 64},    {0.5, 1, 0.5, 32},
        {0, 1, 1, 0},   {1, 1, 0, 0},   {1, 0.3, 2.0, 128}, {0.5, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
        audio->play("long_screech_2");
        audio->set_master_volume(c.master);
        audio->set_music_volume(c.music);
        audio->set_effects_volume(c.effects);
        audio->play("machine_hydraulics");
        for (int ch = 0; ch < 64; ++ch) ASSERT_EQ(Mix_Volume(ch, -1), c.mixer_volume) << ch;
    }
}

TEST_F(live_audio, a_pause_holds_every_voice_and_resume_lets_them_go_on) {
    const auto audio = open_audio();
    ASSERT_NE(audio, nullptr);
    audio->play("long_screech_2");
    audio->play("dubstep_growl_1");
    audio->pause();
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(Mix_Playing(-1), 2) << "paused, not stopped";
    audio->resume();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(live_audio, a_death_in_the_music_plays_the_death_sound_once) {
    auto with_death = sounds_;
    with_death.push_back(synthesise_death());
    auto opened = sdl_audio::open(with_death);
    ASSERT_TRUE(opened) << opened.error();
    const auto& audio = *opened;
    music_frame f;
    f.step = 1;
    audio->music(f);
    EXPECT_EQ(Mix_Playing(-1), 0);
    f.step = 2;
    f.death = true;
    audio->music(f);
    ASSERT_EQ(Mix_Playing(-1), 1);
    int channel = 0;
    while (!Mix_Playing(channel)) ++channel;
    EXPECT_EQ(Mix_GetChunk(channel)->alen,
              static_cast<Uint32>(with_death.back().samples.size() * 2 * sizeof(Sint16)))
        << "not the death sound";
}

TEST_F(live_audio, closing_and_reopening_works) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto audio = open_audio();
        ASSERT_NE(audio, nullptr);
        audio->play("kick");
        EXPECT_EQ(Mix_Playing(-1), 1);
        audio.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio left open";
    }
}

TEST(live_audio_on_disk, the_bed_plays_in_step_and_stops_when_the_steps_stop) {
    // SDL's disk driver plays in real time into a file: the audio thread, the post-mix and
    // the lock all run as they do on a sound card.
    const auto file = std::filesystem::temp_directory_path() /
                      ("gyre_live_bed_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        audio_driver driver("disk");
        auto bed = synthesise_bed();
        auto opened = sdl_audio::open(synthesise_sounds());
        ASSERT_TRUE(opened) << opened.error();
        auto& audio = *opened;
        // Two seconds of a run's steps at 60 a second, then the game stops stepping. The bed
        // comes in half a second late, as it does when the window opens before it is made.
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t s = 1; s <= 120; ++s) {
            if (s == 30) audio->attach_bed(std::move(bed));
            music_frame f;
            f.step = s;
            f.section = music_section::phase_3;
            f.step_in_bar = static_cast<int>((s - 1) % bar_steps);
            f.bar = static_cast<int>((s - 1) / bar_steps);
            audio->music(f);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * s));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    std::vector<Sint16> pcm;
    for (Sint16 v; in.read(reinterpret_cast<char*>(&v), sizeof v);) pcm.push_back(v);
    std::filesystem::remove(file);
    // Stereo at 44.1 kHz: about 2.5 s, the two channels alike.
    ASSERT_GT(pcm.size(), 2u * 44100 * 2);
    std::vector<float> left;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        ASSERT_EQ(pcm[i], pcm[i + 1]) << "the channels differ at " << i / 2;
        left.push_back(static_cast<float>(pcm[i]) / 32768.0f);
    }
    const auto part = [&](double from, double to) {
        const auto a = static_cast<std::size_t>(from * 44100);
        const auto b = std::min(left.size(), static_cast<std::size_t>(to * 44100));
        return std::span<const float>(left).subspan(a, b - a);
    };
    EXPECT_EQ(peak_of(part(0.0, 0.45)), 0.0f) << "heard before it came in";
    EXPECT_GT(rms_of(part(0.8, 1.8)), 0.02) << "the bed was not heard";
    EXPECT_LE(peak_of(left), mix_ceiling);
    // A quarter of a second after the last step the bed has stopped.
    EXPECT_EQ(peak_of(part(2.25, static_cast<double>(left.size()) / 44100)), 0.0f);
}

TEST(live_audio_without_device, opening_fails_quietly_with_sdls_reason_when_no_driver_exists) {
    audio_driver driver("nonexistent");
    testing::internal::CaptureStderr();
    const auto audio = sdl_audio::open({});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(audio);
    const std::string& why = audio.error();
    EXPECT_EQ(why.rfind("no audio device (", 0), 0u) << why;
    EXPECT_GT(why.size(), std::string("no audio device ()").size()) << why;
    EXPECT_EQ(why.back(), ')') << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    // The caller says it once, with what it does about it.
    EXPECT_EQ(said, "");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(live_audio_without_device, alsa_that_finds_no_device_prints_nothing_of_its_own) {
    if (SDL_GetNumAudioDrivers() == 0) GTEST_SKIP() << "SDL has no audio drivers";
    bool has_alsa = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        has_alsa = has_alsa || std::string(SDL_GetAudioDriver(i)) == "alsa";
    if (!has_alsa) GTEST_SKIP() << "SDL is built without ALSA";
    // An empty configuration has no default device: ALSA complains in lines of its own, as
    // it does on a machine without a sound card.
    const auto conf = std::filesystem::temp_directory_path() /
                      ("gyre-alsa-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf).close();
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    audio_driver driver("alsa");
    testing::internal::CaptureStderr();
    const auto audio = sdl_audio::open({});
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove(conf);
    ASSERT_FALSE(audio) << "an empty ALSA configuration opened a device";
    EXPECT_EQ(audio.error().rfind("no audio device (", 0), 0u) << audio.error();
    EXPECT_EQ(said, "") << "ALSA spoke for itself";
}

} // namespace
} // namespace gyre
