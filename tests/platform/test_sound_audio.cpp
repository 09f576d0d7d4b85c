// Live playback through SDL_mixer, on SDL's dummy audio driver.
#include "platform/audio.h"
#include "platform/synth.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gyre {
namespace {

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

} // namespace
} // namespace gyre
