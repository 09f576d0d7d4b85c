// The window's place under [window]: read with one warning for what cannot be read, restored
// within a display that exists, and written only where it changed.
#include "settings/settings_fixture.h"
#include "settings/window_place.h"
#include <sstream>

namespace gyre::testing {
namespace {

using place = window_place;

TEST_F(settings, the_windows_place_reads_back_and_an_unreadable_value_falls_back_once) {
    struct row {
        const char* what;
        const char* file;
        place expected;
        std::vector<std::string> warned; // the keys named on stderr
    };
    const row rows[] = {
        {"no file", "", place{}, {}},
        {"every key",
         "[Window]\nwidth=900\nheight = 600\nx=-20\ny=150\ndisplay=1\n",
         place{900, 600, -20, 150, 1},
         {}},
        {"a size alone keeps the window centred",
         "[window]\nwidth=800\nheight=500\n",
         place{800, 500, std::nullopt, std::nullopt, 0},
         {}},
        {"words, fractions and a display too far",
         "[window]\nwidth=wide\nheight=600.5\nx=1e9\ny=\ndisplay=64\n",
         place{1280, 720, std::nullopt, std::nullopt, 0},
         {"width", "height", "x", "y", "display"}},
        {"no size of nothing", "[window]\nwidth=0\nheight=-5\n", place{}, {"width", "height"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        put(r.file);
        settings_file storage(dir);
        std::ostringstream warnings;
        EXPECT_EQ(read_window_place(storage, &warnings), r.expected);
        const std::string said = warnings.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), static_cast<long>(r.warned.size()))
            << said;
        for (const auto& key : r.warned)
            EXPECT_NE(said.find("[window] " + key + " = \""), std::string::npos) << said;
        EXPECT_EQ(text(), r.file) << "reading wrote to the file";
    }
}

TEST_F(settings, the_windows_place_is_written_only_where_it_changed) {
    const std::string file = "# the window\n[window]\nwidth=wide\nheight=600\n";
    put(file);
    settings_file storage(dir);
    const place stored = read_window_place(storage, nullptr);
    // Opened where it was and left there: nothing to write.
    ASSERT_TRUE(write_window_place(storage, stored, stored));
    EXPECT_EQ(text(), file);
    // Moved: its edges and display are new, its size is not; the unreadable width stays.
    place moved = stored;
    moved.x = 40;
    moved.y = 30;
    moved.display = 1;
    ASSERT_TRUE(write_window_place(storage, moved, stored));
    EXPECT_EQ(read_window_place(storage, nullptr), (place{1280, 600, 40, 30, 1}));
    EXPECT_NE(text().find("width=wide"), std::string::npos) << text();
    EXPECT_EQ(text().rfind("# the window\n[window]\n", 0), 0u) << "the player's lines stay";
    // Resized, the width is written at last.
    moved.width = 1000;
    ASSERT_TRUE(write_window_place(storage, moved, read_window_place(storage, nullptr)));
    EXPECT_EQ(read_window_place(storage, nullptr), (place{1000, 600, 40, 30, 1}));
}

TEST(window_place, a_window_opens_whole_on_a_display_there_is) {
    // Two displays side by side, the second with a panel along its top.
    const std::vector<desktop_rect> two = {{0, 0, 1920, 1080}, {1920, 32, 1280, 992}};
    struct row {
        const char* what;
        place kept;
        std::vector<desktop_rect> displays;
        window_opening expected;
    };
    const row rows[] = {
        {"where it was", {900, 600, 100, 50, 0}, two, {0, {100, 50, 900, 600}}},
        {"where it was on the second display",
         {900, 600, 100, 50, 1},
         two,
         {1, {2020, 82, 900, 600}}},
        {"centred without edges",
         {800, 500, std::nullopt, std::nullopt, 1},
         two,
         {1, {1920 + 240, 32 + 246, 800, 500}}},
        {"the first display when its own is gone",
         {900, 600, 100, 50, 3},
         two,
         {0, {510, 240, 900, 600}}},
        {"no smaller than the least window", {200, 100, 10, 10, 0}, two, {0, {10, 10, 640, 360}}},
        {"no larger than its display", {5000, 3000, 0, 0, 1}, two, {1, {1920, 32, 1280, 992}}},
        {"pulled back onto the display", {800, 500, -3000, 5000, 0}, two, {0, {0, 580, 800, 500}}},
        {"half off the right edge", {800, 500, 1500, 100, 0}, two, {0, {1120, 100, 800, 500}}},
        {"a display smaller than the least window",
         {1280, 720, 0, 0, 0},
         {{0, 0, 600, 300}},
         {0, {0, 0, 600, 300}}},
        {"no display known", {900, 600, 5, 5, 0}, {}, {0, {0, 0, 900, 600}}},
    };
    for (const row& r : rows) EXPECT_EQ(open_window_at(r.kept, r.displays), r.expected) << r.what;
    // What is kept of a window is where it stands within its display's area.
    EXPECT_EQ(place_of(1, {2020, 82, 900, 600}, two[1]), (place{900, 600, 100, 50, 1}));
    EXPECT_EQ(open_window_at(place_of(1, {2020, 82, 900, 600}, two[1]), two),
              (window_opening{1, {2020, 82, 900, 600}}));
}

} // namespace
} // namespace gyre::testing
