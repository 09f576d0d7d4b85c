// An option is one row: a row without its key or label, or with a default outside its
// range, is incomplete; every row of the game is complete, and the defaults, the reader and
// the menu's rows follow from the rows.
#include "menus/menu.h"
#include "settings/options.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

TEST(option_rows, a_row_without_its_key_or_label_or_with_a_default_out_of_range_is_incomplete) {
    const struct {
        const char* what;
        option_info row;
        bool complete;
    } cases[] = {
        {"a level", {option::volume, "loudness", true, 70, "Loudness"}, true},
        {"a switch", {option::fullscreen, "big", false, 1, "Big"}, true},
        {"no key", {option::volume, "", true, 70, "Loudness"}, false},
        {"no label", {option::volume, "loudness", true, 70, ""}, false},
        {"a level above its top", {option::volume, "loudness", true, level_top + 1, "L"}, false},
        {"a switch of 2", {option::fullscreen, "big", false, 2, "Big"}, false},
        {"a negative default", {option::volume, "loudness", true, -1, "L"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(option_row_gap(c.row).empty(), c.complete)
            << c.what << ": " << option_row_gap(c.row);
}

TEST(option_rows, the_defaults_the_reader_and_the_menu_rows_follow_from_the_rows) {
    const game_options defaults;
    std::set<std::string_view> keys;
    testing::memory_storage storage;
    for (const option_info& r : option_rows) {
        SCOPED_TRACE(std::string(r.key));
        EXPECT_EQ(option_row_gap(r), "");
        EXPECT_TRUE(keys.insert(r.key).second) << "a key twice";
        EXPECT_EQ(defaults[r.id], r.fallback);
        EXPECT_EQ(option_of(row_of(r.id)), r.id);
        // The reader takes each option from its own key.
        const int other = r.level ? (r.fallback == 40 ? 30 : 40) : 1 - r.fallback;
        storage.texts[std::string("options/") + std::string(r.key)] = std::to_string(other);
    }
    const game_options read = read_options(storage, nullptr);
    for (const option_info& r : option_rows) EXPECT_NE(read[r.id], r.fallback) << r.key;
    // The main page: Resume, the options in their order, then Controls, Online boards, Stats
    // and Quit.
    EXPECT_FALSE(option_of(main_row::resume));
    EXPECT_FALSE(option_of(main_row::controls));
    EXPECT_FALSE(option_of(main_row::boards));
    EXPECT_EQ(main_rows, static_cast<int>(option_count) + 5);
}

} // namespace
} // namespace gyre
