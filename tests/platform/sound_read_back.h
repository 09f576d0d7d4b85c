#pragma once
// WAV files read back as the game reads them, for the tests of what the sound code writes.
#include "platform/wav_reader.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace gyre::sound_test {

/// The samples of a WAV file, read back as the game reads one.
inline std::vector<float> read_back(const std::filesystem::path& file) {
    auto s = read_wav(file, "back");
    EXPECT_TRUE(s) << s.error();
    return s ? s->samples : std::vector<float>{};
}

} // namespace gyre::sound_test
