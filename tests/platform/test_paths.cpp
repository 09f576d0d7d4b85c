// Finding the artwork from the folder the program lies in, installed or in a build tree.
#include "platform/paths.h"
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// A scratch prefix with a bin folder for the program, removed afterwards.
struct asset_search : ::testing::Test {
    fs::path prefix = fs::temp_directory_path() / ("gyre-paths-" + std::to_string(::getpid()));
    fs::path bin = prefix / "bin";
    fs::path installed = bin / GYRE_ASSETS_FROM_PROGRAM;
    fs::path beside = bin / "assets";

    void SetUp() override {
        fs::remove_all(prefix);
        fs::create_directories(bin);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(prefix, ec);
    }
    // An artwork folder holding just the one file the search looks for, or only the icon.
    static void make_assets(const fs::path& root, bool with_art) {
        const fs::path file =
            with_art ? root / "art" / "spr_player.svg" : root / "icon" / "gyre.svg";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "<svg/>";
    }
};

TEST_F(asset_search, artwork_is_found_under_the_prefix_first_then_beside_the_program) {
    enum class where { none, installed, beside };
    struct row {
        const char* what;
        bool installed_art, installed_icon_only, beside_art;
        where expected;
    };
    const row rows[] = {
        {"an installed program", true, false, false, where::installed},
        {"a build tree's program", false, false, true, where::beside},
        {"both: the installed artwork wins", true, false, true, where::installed},
        {"an installed folder without its art is passed over", false, true, true, where::beside},
        {"only an icon", false, true, false, where::none},
        {"nothing at all: no folder of the build machine is a fallback", false, false, false,
         where::none},
    };
    for (const auto& r : rows) {
        SetUp();
        if (r.installed_art || r.installed_icon_only) make_assets(installed, r.installed_art);
        if (r.beside_art) make_assets(beside, true);
        // SDL hands the program's folder over with a trailing separator; both spellings work.
        for (const fs::path& dir : {bin, bin / ""}) {
            std::optional<fs::path> expected;
            if (r.expected == where::installed) expected = fs::canonical(installed);
            if (r.expected == where::beside) expected = fs::canonical(beside);
            EXPECT_EQ(find_assets_beside(dir), expected) << r.what;
        }
    }
}

} // namespace
} // namespace gyre
