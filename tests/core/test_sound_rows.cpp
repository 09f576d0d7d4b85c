// A sound is one row: a row that leaves out what its voice needs is incomplete, and every
// row of the game is complete, named once and found by its name.
#include "core/sounds.h"
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

TEST(sound_rows, a_row_that_leaves_out_its_name_or_its_voices_settings_is_incomplete) {
    const growl_recipe growl{0.3, note::f2, 16, 0.3, 0.25, 3, 3, 200, 3500, 6.0, 3.0, 900, 0.5};
    // Five notes fill the chord. The last case keeps only f2 and c3, so having a stab recipe is
    // not enough: its notes are counted too.
    const stab_recipe stab{{note::f2, note::c3, note::f3, note::ab3, note::c4}, 1, 1.8};
    const struct {
        const char* what;
        sound_row row;
        bool complete;
    } cases[] = {
        {"a drum", {"thud", sound_voice::kick, 1.0, sound_swell::beat}, true},
        {"no name", {"", sound_voice::snare}, false},
        {"a growl with its settings", {"g", sound_voice::growl, 0, sound_swell::none, growl}, true},
        {"a growl without them", {"g", sound_voice::growl}, false},
        {"a stab with its chord",
         {"s", sound_voice::chord_stab, 0, sound_swell::stab, {}, stab},
         true},
        {"a stab without its chord", {"s", sound_voice::chord_stab, 0, sound_swell::stab}, false},
        {"a stab of fewer notes than it plays",
         {"s", sound_voice::chord_stab, 0, sound_swell::stab, {}, {{note::f2, note::c3}, 1, 1}},
         false},
    };
    // The gap is a text that is empty for a complete row; printing it on failure shows what was
    // found to be lacking.
    for (const auto& c : cases)
        EXPECT_EQ(sound_row_gap(c.row).empty(), c.complete)
            << c.what << ": " << sound_row_gap(c.row);
}

TEST(sound_rows, every_sound_of_the_game_is_complete_named_once_and_found_by_its_name) {
    std::set<std::string_view> names;
    for (const sound_row& r : sound_rows) {
        EXPECT_EQ(sound_row_gap(r), "") << r.name;
        // The set refuses a name it already holds, so a second row of the same name fails here.
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " twice";
        // Addresses are compared, so the lookup must return the table's own row and not an equal
        // copy.
        EXPECT_EQ(sound_row_of(r.name), &r);
        EXPECT_TRUE(is_sound_name(r.name));
    }
    // The count catches a list of names that has grown or shrunk apart from the rows.
    EXPECT_EQ(sound_names.size(), sound_rows.size());
    // An unknown name gives a null pointer, so callers must check before using the row.
    EXPECT_EQ(sound_row_of("no_such_sound"), nullptr);
    EXPECT_FALSE(is_sound_name("death")) << "the death sound is no cue";
}

} // namespace
} // namespace gyre
