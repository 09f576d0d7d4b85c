// Where F12's screenshots go and what they are called.
#include "platform/window_shots.h"
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// Pins down the folder, the file name and the displayed path of a screenshot. The folder comes
// from two optional places, the name from a moment and from what the folder already holds, and the
// displayed path from the home folder, if there is one. Only the naming test touches the disk,
// since a taken name is found by looking there.
TEST(window_shots, screenshots_go_to_the_pictures_folder_else_the_data_folder) {
    EXPECT_EQ(screenshot_folder(fs::path("/p"), fs::path("/d")), fs::path("/p/gyre"));
    EXPECT_EQ(screenshot_folder(std::nullopt, fs::path("/d")), fs::path("/d/screenshots"));
    EXPECT_EQ(screenshot_folder(std::nullopt, std::nullopt), std::nullopt);
}

TEST(window_shots, a_screenshot_is_named_by_its_moment_and_never_replaces_another) {
    const fs::path dir = fs::temp_directory_path() / ("gyre-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Years count from 1900 and months from 0, so 125 and 2 mean March 2025.
    std::tm local{};
    local.tm_year = 125;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 21;
    local.tm_min = 7;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    // Going from local time to time_t makes the expected name hold in any time zone.
    const std::time_t when = std::mktime(&local);
    const fs::path first = dir / "gyre-2025-03-14-21-07-05.png";
    EXPECT_EQ(screenshot_name(dir, when), first);
    std::ofstream(first) << "x";
    EXPECT_EQ(screenshot_name(dir, when), dir / "gyre-2025-03-14-21-07-05-2.png");
    std::ofstream(dir / "gyre-2025-03-14-21-07-05-2.png") << "x";
    // A link to nothing holds its name too.
    fs::create_symlink(dir / "nowhere", dir / "gyre-2025-03-14-21-07-05-3.png");
    // A check that follows links would call the dangling one absent and offer -3 again.
    EXPECT_EQ(screenshot_name(dir, when), dir / "gyre-2025-03-14-21-07-05-4.png");
    fs::remove_all(dir);
}

TEST(window_shots, a_path_in_the_home_folder_is_shown_from_a_tilde) {
    EXPECT_EQ(shown_path("/home/ann/Pictures/gyre/a.png", fs::path("/home/ann")),
              "~/Pictures/gyre/a.png");
    EXPECT_EQ(shown_path("/home/ann/Pictures/gyre/a.png", fs::path("/home/ann/")),
              "~/Pictures/gyre/a.png");
    // Sharing leading letters is not enough: the home folder must match as a whole path component.
    EXPECT_EQ(shown_path("/home/annie/a.png", fs::path("/home/ann")), "/home/annie/a.png");
    EXPECT_EQ(shown_path("/srv/a.png", fs::path("/home/ann")), "/srv/a.png");
    EXPECT_EQ(shown_path("/srv/a.png", std::nullopt), "/srv/a.png");
}

} // namespace
} // namespace gyre
