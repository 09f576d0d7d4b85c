// WAV files: writing and reading back, replacements from the data folder, offline mixes.
#include "platform/synth.h"
#include "platform/wav.h"
#include "test_sound_analysis.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>

namespace gyre {
namespace {

using namespace sound_test;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary one, removed afterwards.
class scratch_dir {
  public:
    scratch_dir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                (std::string("gyre_sound_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~scratch_dir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::vector<char> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

sound_buffer tone(std::string name, double hz, double seconds, double level) {
    sound_buffer s{std::move(name), synth_sample_rate, {}};
    const auto n = static_cast<std::size_t>(seconds * synth_sample_rate);
    for (std::size_t i = 0; i < n; ++i)
        s.samples.push_back(
            static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz *
                                                static_cast<double>(i) / synth_sample_rate)));
    return s;
}

std::vector<float> read_back(const fs::path& file) {
    auto s = read_wav(file, "back");
    EXPECT_TRUE(s) << s.error();
    return s ? s->samples : std::vector<float>{};
}

TEST(sound_wav, a_written_sound_reads_back_within_half_a_step_of_16_bits) {
    scratch_dir dir;
    const auto original = tone("probe", 440.0, 0.25, 0.9);
    const auto written = write_wav(dir.path() / "probe.wav", original);
    ASSERT_TRUE(written) << written.error();
    const auto back = read_back(dir.path() / "probe.wav");
    ASSERT_EQ(back.size(), original.samples.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        ASSERT_NEAR(back[i], original.samples[i], 0.5 / 32768 + 1e-7) << "sample " << i;
    // 44-byte header plus two bytes a sample: mono 16-bit.
    EXPECT_EQ(fs::file_size(dir.path() / "probe.wav"), 44 + 2 * original.samples.size());
}

TEST(sound_wav, samples_beyond_full_scale_are_clamped_not_wrapped) {
    scratch_dir dir;
    const sound_buffer loud{"loud", synth_sample_rate, {1.5f, -2.0f, 0.25f}};
    const auto written = write_wav(dir.path() / "loud.wav", loud);
    ASSERT_TRUE(written) << written.error();
    const auto back = read_back(dir.path() / "loud.wav");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back[0], 1.0, 1e-3);
    EXPECT_NEAR(back[1], -1.0, 1e-3);
    EXPECT_NEAR(back[2], 0.25, 1e-3);
}

// A 16-bit stereo file at 22050 Hz, the left channel a tone and the right one its copy.
void write_stereo_22k(const fs::path& file, std::size_t frames) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](std::string_view t) {
        for (char c : t) b.push_back(static_cast<std::uint8_t>(c));
    };
    tag("RIFF");
    u32(static_cast<std::uint32_t>(36 + frames * 4));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(22050);
    u32(22050 * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(static_cast<std::uint32_t>(frames * 4));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<std::int16_t>(16000 * std::sin(2.0 * std::numbers::pi * 300.0 * i / 22050));
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v));
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(sound_wav, any_wav_is_read_as_mono_at_the_synth_rate) {
    scratch_dir dir;
    write_stereo_22k(dir.path() / "stereo.wav", 22050);
    const auto s = read_wav(dir.path() / "stereo.wav", "stereo");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->name, "stereo");
    EXPECT_EQ(s->sample_rate, synth_sample_rate);
    // One second at 22050 Hz becomes one second at 44100 Hz, the tone kept.
    EXPECT_NEAR(seconds_of(*s), 1.0, 0.01);
    EXPECT_GT(energy_share(s->samples, synth_sample_rate, 250, 350), 0.9);
    EXPECT_NEAR(peak_of(s->samples), 16000.0 / 32768, 0.05);
}

TEST(sound_wav, reading_garbage_or_a_missing_file_fails_with_a_reason) {
    scratch_dir dir;
    std::ofstream(dir.path() / "junk.wav", std::ios::binary) << "this is not a sound at all";
    for (const auto& file : {dir.path() / "junk.wav", dir.path() / "missing.wav"}) {
        SCOPED_TRACE(file.string());
        const auto s = read_wav(file, "x");
        ASSERT_FALSE(s);
        EXPECT_FALSE(s.error().empty());
    }
}

TEST(sound_wav, writing_where_no_folder_exists_fails_with_a_reason) {
    scratch_dir dir;
    const auto written = write_wav(dir.path() / "no" / "such" / "x.wav", tone("x", 100, 0.01, 0.5));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("x.wav"), std::string::npos) << written.error();
}

TEST(sound_overrides, a_valid_file_replaces_the_sound_and_a_broken_one_is_ignored_aloud) {
    scratch_dir dir;
    const auto synthesised = synthesise_sounds();
    auto sounds = synthesised;
    fs::create_directories(dir.path() / "sounds");
    const auto replacement = tone("kick", 1000.0, 0.1, 0.3);
    const auto written = write_wav(dir.path() / "sounds" / "kick.wav", replacement);
    ASSERT_TRUE(written) << written.error();
    std::ofstream(dir.path() / "sounds" / "snare.wav", std::ios::binary) << "\x01\x02garbage";

    testing::internal::CaptureStderr();
    apply_sound_overrides(sounds, dir.path());
    const std::string warnings = testing::internal::GetCapturedStderr();

    const auto& kick = find_sound(sounds, "kick");
    ASSERT_EQ(kick.samples.size(), replacement.samples.size());
    for (std::size_t i = 0; i < kick.samples.size(); ++i)
        ASSERT_NEAR(kick.samples[i], replacement.samples[i], 1e-4);
    // The broken snare keeps its synthesised voice, and every other sound is untouched.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name != "kick") {
            EXPECT_TRUE(sounds[i].samples == synthesised[i].samples) << sounds[i].name;
        }
    EXPECT_EQ(warnings.rfind("gyre: ignoring sounds/snare.wav: ", 0), 0u) << warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
}

TEST(sound_export, writes_every_sound_as_a_file_of_its_name) {
    scratch_dir dir;
    const auto sounds = synthesise_sounds();
    const auto exported = export_sounds(dir.path() / "out" / "sounds", sounds);
    ASSERT_TRUE(exported) << exported.error();
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const auto back = read_back(dir.path() / "out" / "sounds" / (s.name + ".wav"));
        ASSERT_EQ(back.size(), s.samples.size());
        EXPECT_NEAR(peak_of(back), peak_of(s.samples), 1e-3);
    }
}

class offline_render : public testing::Test {
  protected:
    std::vector<float> render(const std::vector<sound_event>& events, std::uint64_t steps) {
        const auto mixed = render_audio(dir_.path() / "mix.wav", events, sounds_, steps);
        EXPECT_TRUE(mixed) << mixed.error();
        return read_back(dir_.path() / "mix.wav");
    }
    static std::size_t sample_of_step(std::uint64_t step) {
        return static_cast<std::size_t>(std::llround((step - 1) / 60.0 * synth_sample_rate));
    }
    scratch_dir dir_;
    std::vector<sound_buffer> sounds_ = synthesise_sounds();
};

TEST_F(offline_render, kicks_start_where_their_steps_fall) {
    const std::vector<std::uint64_t> steps{1, 26, 51, 101, 163};
    std::vector<sound_event> events;
    for (auto s : steps) events.push_back({s, "kick", 1.0});
    const auto mix = render(events, 240);
    ASSERT_EQ(mix.size(), sample_of_step(241));
    const auto hits = onsets(mix, 0.1, 2205);
    ASSERT_EQ(hits.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(static_cast<double>(hits[i]), static_cast<double>(sample_of_step(steps[i])),
                    0.003 * synth_sample_rate)
            << "kick at step " << steps[i];
}

TEST_F(offline_render, a_voice_is_scaled_by_the_master_volume_of_its_moment) {
    struct level_case {
        double volume;
        double peak;
    };
    for (const auto& c :
         {level_case{0.0, 0.0}, level_case{0.5, 0.5 * sound_peak}, level_case{1.0, sound_peak}}) {
        SCOPED_TRACE(c.volume);
        const auto mix = render({{1, "snare", c.volume}, {40, "drop_stab_1", c.volume}}, 120);
        EXPECT_NEAR(peak_of(mix), c.peak, 2e-3);
        if (c.volume == 0.0) {
            EXPECT_EQ(rms_of(mix), 0.0) << "not silent";
        }
    }
}

TEST_F(offline_render, a_pile_of_voices_bends_under_full_scale_and_unknown_names_add_nothing) {
    std::vector<sound_event> events(3, sound_event{10, "kick", 1.0});
    events.push_back({10, "no_such_sound", 1.0});
    const auto mix = render(events, 60);
    // Three kicks at once would be half again full scale; the ceiling keeps them under it.
    EXPECT_GT(peak_of(mix), 0.95);
    EXPECT_LT(peak_of(mix), 0.99);
    const auto pair = render({{10, "kick", 1.0}, {10, "kick", 1.0}}, 60);
    EXPECT_GT(peak_of(pair), peak_of(render({{10, "kick", 1.0}}, 60)));
    EXPECT_LT(peak_of(pair), 0.9) << "two kicks should bend, not clip";
    const auto lone = render({{10, "kick", 1.0}, {10, "no_such_sound", 1.0}}, 60);
    EXPECT_NEAR(peak_of(lone), sound_peak, 2e-3);
}

TEST_F(offline_render, the_same_events_give_the_same_bytes) {
    const std::vector<sound_event> events{{1, "kick", 1.0},
                                          {13, "snare", 0.8},
                                          {26, "dubstep_growl_1", 0.8},
                                          {30, "long_screech_2", 0.6}};
    const auto a_mixed = render_audio(dir_.path() / "a.wav", events, sounds_, 300);
    ASSERT_TRUE(a_mixed) << a_mixed.error();
    const auto b_mixed = render_audio(dir_.path() / "b.wav", events, synthesise_sounds(), 300);
    ASSERT_TRUE(b_mixed) << b_mixed.error();
    const auto a = bytes_of(dir_.path() / "a.wav");
    EXPECT_GT(a.size(), 44u);
    EXPECT_TRUE(a == bytes_of(dir_.path() / "b.wav"));
}

} // namespace
} // namespace gyre
