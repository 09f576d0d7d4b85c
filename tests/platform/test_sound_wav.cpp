// WAV files: writing and reading back, streaming, and replacements from the data folder.
#include "platform/sound_read_back.h"
#include "platform/wav_reader.h"
#include "sound/synth.h"
#include "sound/test_sound_analysis.h"
#include "sound/test_sound_support.h"
#include "sound/wav.h"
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

// Sends sounds through real files in a scratch folder and compares what comes back. Buffers from
// tone or synthesise_sounds go out through write_wav, wav_stream or export_sounds and return
// through read_back, read_wav or apply_sound_overrides, to be matched by samples, peak or raw
// bytes. A stream must be opened, written and finished in that order, and its file takes its name
// only at the finish. Failed reads and writes are expected to carry a reason, while a broken
// override costs one warning line and leaves its sound alone.
TEST(sound_wav, a_written_sound_reads_back_within_half_a_step_of_16_bits) {
    scratch_dir dir;
    const auto original = tone("probe", 440.0, 0.25, 0.9);
    const auto written = write_wav(dir.path() / "probe.wav", original);
    ASSERT_TRUE(written) << written.error();
    const auto back = read_back(dir.path() / "probe.wav");
    ASSERT_EQ(back.size(), original.samples.size());
    // Rounding to the nearest of 32768 steps is off by at most half a step, about 0.000015; the
    // further 1e-7 leaves room for float arithmetic.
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
    // Wrapped to 16 bits, 1.5 would be 49152 - 65536 = -16384 and read back as -0.5, and -2.0
    // would read back as 0. The tolerance also admits 32767/32768, the highest positive sample.
    EXPECT_NEAR(back[0], 1.0, 1e-3);
    EXPECT_NEAR(back[1], -1.0, 1e-3);
    EXPECT_NEAR(back[2], 0.25, 1e-3);
}

// A 16-bit stereo file at 22050 Hz, the left channel a tone and the right one its copy.
void write_stereo_22k(const fs::path& file, std::size_t frames) {
    std::vector<std::uint8_t> b;
    // WAV numbers are little-endian; shifting the low byte out first gives that order on any
    // machine.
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
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make 36, then 4 bytes a frame. For 22050 frames that is 88236.
    u32(static_cast<std::uint32_t>(36 + frames * 4));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Plain PCM, then two channels, the rate, bytes a second, bytes a frame (2 channels of 2
    // bytes) and bits a sample. The derived fields must change along with the rate or the
    // channels.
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
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // caller reads them.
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
    // Samples taken over without resampling would play twice as fast, putting the 300 Hz tone at
    // 600 Hz, outside this band.
    EXPECT_GT(energy_share(s->samples, synth_sample_rate, 250, 350), 0.9);
    // Two equal channels averaged keep their peak of about 0.49; added together they would reach
    // about 0.98.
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
    // The reason has to name the file, not just say that writing failed.
    EXPECT_NE(written.error().find("x.wav"), std::string::npos) << written.error();
}

TEST(sound_overrides, a_valid_file_replaces_the_sound_and_a_broken_one_is_ignored_aloud) {
    scratch_dir dir;
    // Kept unchanged as the reference; the overrides work in place on the copy below.
    const auto synthesised = synthesise_sounds();
    auto sounds = synthesised;
    fs::create_directories(dir.path() / "sounds");
    const auto replacement = tone("kick", 1000.0, 0.1, 0.3);
    const auto written = write_wav(dir.path() / "sounds" / "kick.wav", replacement);
    ASSERT_TRUE(written) << written.error();
    // The escape \x02 ends at the g, which is no hex digit. A word starting with a to f would be
    // swallowed into it.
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
            // Compared exactly and by index, so the overrides must also keep the order of the
            // sounds.
            EXPECT_TRUE(sounds[i].samples == synthesised[i].samples) << sounds[i].name;
        }
    // Searching backwards from position 0 can match only at the very start, so this asks for a
    // prefix.
    EXPECT_EQ(warnings.rfind("gyre: ignoring sounds/snare.wav: ", 0), 0u) << warnings;
    // One line in all: the replaced kick and the sounds without a file say nothing.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
}

TEST(sound_export, writes_every_sound_as_a_file_of_its_name) {
    scratch_dir dir;
    const auto sounds = synthesise_sounds();
    // Neither out nor out/sounds exists yet, so the export has to create both, which write_wav
    // alone does not do.
    const auto exported = export_sounds(dir.path() / "out" / "sounds", sounds);
    ASSERT_TRUE(exported) << exported.error();
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const auto back = read_back(dir.path() / "out" / "sounds" / (s.name + ".wav"));
        ASSERT_EQ(back.size(), s.samples.size());
        EXPECT_NEAR(peak_of(back), peak_of(s.samples), 1e-3);
    }
}

TEST(sound_wav, a_streamed_file_holds_the_same_bytes_as_one_written_whole) {
    scratch_dir dir;
    const auto sound = tone("probe", 330.0, 0.5, 0.7);
    const auto whole = write_wav(dir.path() / "whole.wav", sound);
    ASSERT_TRUE(whole) << whole.error();
    wav_stream stream;
    const auto opened = stream.open(dir.path() / "streamed.wav", synth_sample_rate);
    ASSERT_TRUE(opened) << opened.error();
    // In uneven slices, as steps and the limiter's tail hand them over.
    const std::span<const float> all(sound.samples);
    // The min keeps the last slice inside the buffer; a subspan reaching past the end is
    // undefined.
    for (std::size_t at = 0; at < all.size(); at += 735)
        ASSERT_TRUE(stream.write(all.subspan(at, std::min<std::size_t>(735, all.size() - at))));
    const auto finished = stream.finish();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(stream.frames(), sound.samples.size());
    // Equal bytes cover the header too, so finish must leave the sizes there as write_wav would.
    EXPECT_TRUE(bytes_of(dir.path() / "whole.wav") == bytes_of(dir.path() / "streamed.wav"));
}

TEST(sound_wav, a_streamed_file_takes_its_name_only_once_complete) {
    scratch_dir dir;
    const auto file = dir.path() / "run.wav";
    std::ofstream(file, std::ios::binary) << "the last run's mix";
    const auto sound = tone("probe", 200.0, 0.1, 0.5);
    {
        // The inner scope destroys the stream without a finish, which is what abandons it.
        wav_stream stream;
        ASSERT_TRUE(stream.open(file, synth_sample_rate));
        ASSERT_TRUE(stream.write(sound.samples));
        // Abandoned half way, as by a write error or an interrupted run: the old file stays.
    }
    // The old text is 18 bytes, shorter than a WAV header alone, so its size is enough to tell the
    // two apart.
    EXPECT_EQ(bytes_of(file).size(), std::string("the last run's mix").size());
    // A single entry means the abandoned stream also removed whatever it had been writing to.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    wav_stream stream;
    ASSERT_TRUE(stream.open(file, synth_sample_rate));
    ASSERT_TRUE(stream.write(sound.samples));
    EXPECT_EQ(bytes_of(file).size(), std::string("the last run's mix").size()) << "too early";
    const auto finished = stream.finish();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(read_back(file).size(), sound.samples.size());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(sound_wav, a_stream_where_no_folder_exists_fails_with_a_reason_and_leaves_nothing) {
    scratch_dir dir;
    wav_stream stream;
    const auto opened = stream.open(dir.path() / "no" / "such" / "x.wav", synth_sample_rate);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("cannot write"), std::string::npos) << opened.error();
    // After a failed open, write and finish must report failure too, so a caller that carries on
    // cannot take the recording for saved.
    EXPECT_FALSE(stream.write(tone("x", 100, 0.01, 0.5).samples));
    EXPECT_FALSE(stream.finish());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

} // namespace
} // namespace gyre
