// The Packs page: its rows as the player reads them, and what choosing each kind of row
// does; keys, a pad's moves and clicks go the same way.
#include "menus/packs_page.h"
#include "support/overlay_texts.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::overlay_place;
using testing::overlay_says;
using testing::overlay_texts;

// Author, attacks and progress are the same for all entries, so a test names only what it looks
// at. The progress of 0.4 is what the row being checked shows as 40%, and an entry without a
// record reads "no record yet".
pack_entry entry(std::string name, pack_state s, std::string reason = {},
                 std::optional<double> record = {}) {
    pack_entry e;
    e.name = std::move(name);
    e.author = "someone";
    e.attacks = 3;
    e.state = s;
    e.reason = std::move(reason);
    e.record = record;
    e.progress = 0.4;
    return e;
}

// The order matters: the tests below refer to these rows by index, from 0 for the passed pack to 4
// for the unreadable one, each in a different state.
packs_view five_rows() {
    packs_view v;
    v.folder = "~/.local/share/gyre/packs";
    v.rows = {entry("Gyre", pack_state::passed, {}, 61), entry("Fresh", pack_state::unchecked),
              entry("Busy", pack_state::checking),
              entry("Walled", pack_state::failed, "unsurvivable: ring from start angle 0"),
              entry("Broken", pack_state::unreadable, "b.gyre-pack:4:7: unknown operation")};
    return v;
}

// The player's moves for one call of answer_packs_page; a flag left false means that move was not
// made.
menu_moves moved(bool down, bool accept = false) {
    menu_moves m;
    m.down = down;
    m.accept = accept;
    return m;
}

TEST(packs_page, each_row_shows_name_author_attacks_verdict_and_record) {
    const packs_view v = five_rows();
    frame f;
    draw_packs_page(v, f);
    for (const char* t :
         {"Packs", "Gyre", "Fresh", "Busy", "Walled", "Broken", "by someone", "3 attacks", "passed",
          "not checked yet", "40%", "failed", "does not read", "record 61 s", "no record yet"})
        EXPECT_TRUE(overlay_says(f, t)) << t;
    EXPECT_TRUE(overlay_says(f, "Put packs in ~/.local/share/gyre/packs"));
}

TEST(packs_page, choosing_plays_a_passed_pack_checks_a_new_one_and_says_why_others_wait) {
    const struct {
        int row;
        bool plays;
        bool checks;
        const char* note; // found in the note, empty: none
    } cases[] = {
        {0, true, false, ""},
        {1, false, true, "Fresh is being checked"},
        {2, false, false, "Busy is still being checked"},
        {3, false, false, "Walled cannot be played: unsurvivable: ring from start angle 0"},
        {4, false, false, "b.gyre-pack:4:7: unknown operation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        packs_view v = five_rows();
        // The focus starts at row 0, so c.row moves down reach the row. Moving the focus must not
        // play anything on the way.
        for (int i = 0; i < c.row; ++i) EXPECT_FALSE(answer_packs_page(v, moved(true)).play);
        ASSERT_EQ(v.focus, c.row);
        // The answer holds the index of the row to play or to check, and the caller acts on it. A
        // row that can do neither leaves both empty and explains itself in the note.
        const packs_answer a = answer_packs_page(v, moved(false, true));
        EXPECT_EQ(a.play.has_value(), c.plays);
        if (c.plays) {
            EXPECT_EQ(*a.play, c.row);
        }
        EXPECT_EQ(a.check.has_value(), c.checks);
        if (c.checks) {
            EXPECT_EQ(*a.check, c.row);
        }
        // An empty text is found at 0 in any note, so this holds for the passed pack too; the
        // drawing is looked at only when a note is expected.
        EXPECT_NE(v.note.find(c.note), std::string::npos) << v.note;
        if (*c.note) {
            frame f;
            draw_packs_page(v, f);
            bool shown = false;
            for (const auto& t : overlay_texts(f))
                shown = shown || t.find(c.note) != std::string::npos;
            EXPECT_TRUE(shown) << "the note shows on the page";
        }
    }
}

TEST(packs_page, the_focus_stays_on_the_list_and_a_click_chooses_the_row_under_it) {
    packs_view v = five_rows();
    menu_moves up;
    up.up = true;
    answer_packs_page(v, up);
    EXPECT_EQ(v.focus, 0);
    // Nine moves over five rows end on row 4: the focus stops at both ends of the list and does
    // not go round.
    for (int i = 0; i < 9; ++i) answer_packs_page(v, moved(true));
    EXPECT_EQ(v.focus, 4);
    // A click on the first row: found where the page draws its name.
    frame f;
    draw_packs_page(v, f);
    const std::optional<vec2> at = overlay_place(f, "Gyre");
    ASSERT_TRUE(at);
    menu_moves click;
    // A little to the right of where the name is drawn, to land inside its row. The focus is still
    // on row 4, so an answer of 0 comes from the pointer and not from the focus.
    click.pointer = vec2{at->x + 20, at->y};
    click.release = true;
    const packs_answer a = answer_packs_page(v, click);
    ASSERT_TRUE(a.play);
    EXPECT_EQ(*a.play, 0);
    EXPECT_FALSE(packs_row_at(v, {10, 10})) << "outside every row";
    menu_moves back;
    back.back = true;
    // The page only reports that the player wants to go back; leaving is up to the caller.
    EXPECT_TRUE(answer_packs_page(v, back).back);
}

TEST(packs_page, a_long_list_scrolls_with_the_focus) {
    packs_view v;
    // Twenty rows are more than the page shows at once, so with the focus on row 15 the first has
    // to scroll out of sight.
    for (int i = 0; i < 20; ++i)
        v.rows.push_back(entry("Pack " + std::to_string(i), pack_state::passed));
    for (int i = 0; i < 15; ++i) answer_packs_page(v, moved(true));
    EXPECT_EQ(v.focus, 15);
    frame f;
    draw_packs_page(v, f);
    EXPECT_TRUE(overlay_says(f, "Pack 15")) << "the focused row is in sight";
    EXPECT_FALSE(overlay_says(f, "Pack 0"));
    // The answer counts from the start of the whole list, not from the first row in sight.
    const packs_answer a = answer_packs_page(v, moved(false, true));
    ASSERT_TRUE(a.play);
    EXPECT_EQ(*a.play, 15);
}

} // namespace
} // namespace gyre
