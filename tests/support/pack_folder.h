#pragma once
// A scratch packs folder for tests, and small packs of one ringed attack to put in it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace gyre::testing {

/// A pack of one attack, `ring`: straight projectiles over the angle list given, aimed at the
/// marker; "[0, 0.5]" is a full ring every half degree, which no path survives.
inline std::string ring_pack_text(const std::string& id, const std::string& list) {
    return "[pack]\nid = \"" + id + "\"\nname = \"Pack " + id +
           "\"\nversion = \"1\"\nauthor = \"tests\"\nformat = 1\n\n"
           "[director]\nheartbeat = \"beat\"\n[[director.phase]]\nfrom = 0\n"
           "attacks = [\"ring\"]\n\n[[attack]]\nname = \"beat\"\n"
           "moments = [{ at = 0, do = [\"particle\"] }]\n\n[[attack]]\nname = \"ring\"\n"
           "moments = [{ at = 0, do = [{ ring = " +
           list + ", speed = 4, aim = \"marker\" }] }]\n";
}

/// A ring with a gap of twelve degrees: survivable.
inline const std::string gap_ring = "{ start = -180, step = 0.5, end = 180, skip = [[-6, 6]] }";
/// A ring every half degree all round: not survivable.
inline const std::string full_ring = "[0, 0.5]";

/// A folder of its own for each test, removed afterwards.
class pack_folder {
  public:
    pack_folder() {
        static int made = 0;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ =
            std::filesystem::temp_directory_path() / ("gyre-packs-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++made) + "-" + test);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~pack_folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    pack_folder(const pack_folder&) = delete;
    pack_folder& operator=(const pack_folder&) = delete;

    /// The folder.
    const std::filesystem::path& dir() const { return dir_; }
    /// Writes a file in it and gives its path.
    std::filesystem::path put(const std::string& name, const std::string& text) const {
        const auto p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    std::filesystem::path dir_;
};

} // namespace gyre::testing
