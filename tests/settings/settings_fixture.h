#pragma once
// Settings tests' scratch folder and the launch field played on a real settings file.
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/launch_field.h"
#include "settings/settings_file.h"
#include "support/clicks.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace gyre::testing {

namespace fs = std::filesystem;

/// A scratch folder of its own for each test, removed afterwards.
struct settings : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        static int made = 0;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::temp_directory_path() / ("gyre-settings-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(++made) + "-" + test);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Hand back what a test locked away, so everything can be removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    fs::path file() const { return dir / settings_file_name; }
    void put(const std::string& text) const {
        std::ofstream out(file(), std::ios::binary);
        out << text;
    }
    std::string text() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Everything in the folder, to see that no temporary file is left behind.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

/// Whether the tests run as root, which file permissions do not stop.
inline bool running_as_root() {
    return ::geteuid() == 0;
}

/// The launch field on a real settings file.
struct game_on_file {
    recording_sound sound;
    settings_file storage;
    fixed_seed seeds{7};
    world w;

    explicit game_on_file(const fs::path& folder)
        : storage(folder), w(services{sound, storage, seeds}, launch_field_builder()) {
        w.start();
    }
    void run(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) w.step(in);
    }
    // A run of two whole seconds, then a hit.
    void play_two_seconds() {
        run(1);
        run(1, click_on(w, kind_id::play_button));
        w.first<evilsphere>()->can_attack = 1 << 20;
        run(130);
        hazard_on_marker(w);
        run(2); // the hit, then the save
    }
};

} // namespace gyre::testing
