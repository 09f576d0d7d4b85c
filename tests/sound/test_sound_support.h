#pragma once
// Scratch folders and test tones, for the sound tests.
#include "sound/synth.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace gyre::sound_test {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary one, removed afterwards.
class scratch_dir {
  public:
    scratch_dir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / (std::string("gyre_sound_") + info->test_suite_name() +
                                             "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~scratch_dir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    /// The folder.
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

/// The bytes of a file.
inline std::vector<char> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A sine of `hz` at `level`, `seconds` long.
inline sound_buffer tone(std::string name, double hz, double seconds, double level) {
    sound_buffer s{std::move(name), synth_sample_rate, {}};
    const auto n = static_cast<std::size_t>(seconds * synth_sample_rate);
    for (std::size_t i = 0; i < n; ++i)
        s.samples.push_back(
            static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz *
                                                static_cast<double>(i) / synth_sample_rate)));
    return s;
}

} // namespace gyre::sound_test
