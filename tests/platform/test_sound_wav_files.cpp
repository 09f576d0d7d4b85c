// Sound files from outside: headers that claim more than the file holds, files too large or
// too long, and samples that are not numbers.
#include "platform/wav_reader.h"
#include "sound/synth.h"
#include "sound/test_sound_analysis.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

std::string u32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

std::string u16(std::uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// The format of a WAV file as its header gives it.
struct wav_format {
    std::uint16_t tag = 1, channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t block_align = 2, bits = 16;
    std::string extra; // what follows the 16 plain bytes of the format chunk
};

// A WAV file: the format, chunks before the sound, and the sound's bytes, whose size the header
// may claim otherwise.
std::string wav_file(const wav_format& f, const std::string& data,
                     std::optional<std::uint32_t> claimed = std::nullopt,
                     const std::string& before = "") {
    const std::string fmt = u16(f.tag) + u16(f.channels) + u32(f.rate) +
                            u32(f.rate * f.block_align) + u16(f.block_align) + u16(f.bits) +
                            f.extra;
    const std::string body = "WAVEfmt " + u32(static_cast<std::uint32_t>(fmt.size())) + fmt +
                             before + "data" +
                             u32(claimed.value_or(static_cast<std::uint32_t>(data.size()))) + data;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

// IMA ADPCM with blocks of `align` bytes, `per_block` samples each.
wav_format ima_adpcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t align,
                     std::uint16_t per_block) {
    return {0x11, channels, rate, align, 4, u16(2) + u16(per_block)};
}

std::string floats(std::initializer_list<float> xs) {
    std::string s;
    for (float x : xs) {
        char b[4];
        std::memcpy(b, &x, 4);
        s.append(b, 4);
    }
    return s;
}

TEST(sound_files_from_outside, headers_are_checked_against_the_file_before_decoding) {
    struct row {
        const char* what;
        std::string bytes;
        std::size_t samples; // read, or 0 for a refusal
        const char* says;    // the refusal's reason
    };
    const std::string pcm(1271, '\x10'); // a 1,315-byte file in all
    const row rows[] = {
        {"a plain file", wav_file({}, pcm.substr(0, 1270)), 635, ""},
        // A recording cut short plays what there is; the decoder reserves no more than that.
        {"sound claimed past the end", wav_file({}, pcm.substr(0, 1270), 0xc4000000u), 635, ""},
        {"a format chunk claimed past the end",
         "RIFF" + u32(100) + "WAVEfmt " + u32(0xfffffff0u) + std::string(40, '\1'), 0,
         "claims more than the file holds"},
        {"another chunk claimed past the end",
         wav_file({}, pcm, std::nullopt, "LIST" + u32(0x7ffffff0u) + "INFO"), 0,
         "claims more than the file holds"},
        {"no sound at all", "RIFF" + u32(28) + "WAVEfmt " + u32(16) + std::string(16, '\0'), 0,
         "holds no samples"},
        {"an empty sound", wav_file({}, ""), 0, "holds no samples"},
        // Less than one block of IMA ADPCM: the decoder gives back nothing, and no buffer.
        {"part of one ADPCM block", wav_file(ima_adpcm(1, 8000, 256, 505), std::string(186, 'x')),
         0, "holds no samples"},
        {"nine channels", wav_file({1, 9, 44100, 18, 16, ""}, std::string(1800, '\0')), 0,
         "9 channels"},
        {"over a minute", wav_file({1, 1, 8000, 1, 8, ""}, std::string(8000 * 61, '\x80')), 0,
         "longer than 60 seconds"},
        {"a minute", wav_file({1, 1, 8000, 1, 8, ""}, std::string(8000 * 60, '\x80')), 44100 * 60,
         ""},
        {"not a WAV file", "RIFX" + std::string(40, '\0'), 0, "not a WAV file"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const auto s = decode_wav(r.bytes, "probe");
        if (r.samples == 0) {
            ASSERT_FALSE(s);
            EXPECT_NE(s.error().find(r.says), std::string::npos) << s.error();
        } else {
            ASSERT_TRUE(s) << s.error();
            EXPECT_NEAR(static_cast<double>(s->samples.size()), static_cast<double>(r.samples),
                        r.samples * 0.001 + 1);
        }
    }
}

TEST(sound_files_from_outside, samples_that_are_not_numbers_read_as_silence) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto s = decode_wav(
        wav_file({3, 1, 44100, 4, 32, ""}, floats({0.5f, nan, inf, -inf, -0.25f, -nan})), "x");
    ASSERT_TRUE(s) << s.error();
    const std::vector<float> want{0.5f, 0, 0, 0, -0.25f, 0};
    EXPECT_EQ(s->samples, want);
}

// A scratch folder of its own, removed afterwards.
struct sound_folder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("gyre-sound-files-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / "sounds" / name, std::ios::binary) << bytes;
    }
};

TEST_F(sound_folder, overrides_too_large_or_too_long_are_ignored_with_one_line_each) {
    // Sparse files: their size is there without the bytes being written.
    put("kick.wav", wav_file({}, ""));
    fs::resize_file(dir / "sounds" / "kick.wav", (32u << 20) + 1);
    // Four bits a sample at 192 kHz: half a minute, but 8 channels of it decode to far too much.
    const std::uint32_t sound = 31u << 20;
    put("snare.wav", wav_file(ima_adpcm(8, 192000, 2048, 505), "", sound));
    fs::resize_file(dir / "sounds" / "snare.wav", 48 + sound);
    put("drop_stab_1.wav", wav_file({1, 1, 8000, 1, 8, ""}, std::string(8000 * 90, '\x80')));
    fs::create_directory(dir / "sounds" / "drop_stab_2.wav");

    const auto synthesised = synthesise_sounds();
    auto sounds = synthesised;
    ::testing::internal::CaptureStderr();
    apply_sound_overrides(sounds, dir);
    const std::string warned = ::testing::internal::GetCapturedStderr();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        EXPECT_TRUE(sounds[i].samples == synthesised[i].samples) << sounds[i].name;
    for (const char* line :
         {"gyre: ignoring sounds/kick.wav: it is larger than 32 MiB\n",
          "gyre: ignoring sounds/snare.wav: it would take more than 96 MiB to "
          "decode\n",
          "gyre: ignoring sounds/drop_stab_1.wav: it is longer than 60 seconds\n",
          "gyre: ignoring sounds/drop_stab_2.wav: it is a folder, not a file\n"})
        EXPECT_NE(warned.find(line), std::string::npos) << line << "in:\n" << warned;
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 4) << warned;
}

} // namespace
} // namespace gyre
