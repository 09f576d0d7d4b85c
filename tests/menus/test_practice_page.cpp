// The Practice page: the pack's attacks one a row, the one chosen by keys, pad or a click,
// and a long list scrolled to the focus.
#include "menus/practice_page.h"
#include "support/overlay_texts.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::overlay_place;
using testing::overlay_says;
using testing::overlay_texts;

// Names carry their index, so the index an answer gives can be checked against the drawn text; n
// of 0 gives a pack with no attacks.
practice_view attacks(int n) {
    practice_view v;
    v.pack = "Training";
    for (int i = 0; i < n; ++i) v.attacks.push_back("attack_" + std::to_string(i));
    return v;
}

TEST(practice_page, the_focused_attack_is_chosen_by_keys_and_a_click_by_its_row) {
    // The focus stops at both ends of the three rows instead of wrapping: nine downs stay on 2,
    // where wrapping would come back round to 0.
    const struct {
        int downs;
        int ups;
        int chosen;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {9, 0, 2}, {2, 1, 1}, {0, 3, 0}};
    for (const auto& c : cases) {
        practice_view v = attacks(3);
        menu_moves down, up, accept;
        down.down = true;
        up.up = true;
        accept.accept = true;
        // Moving the focus must not choose anything; an index comes back only with accept.
        for (int i = 0; i < c.downs; ++i) EXPECT_FALSE(answer_practice_page(v, down).practise);
        for (int i = 0; i < c.ups; ++i) answer_practice_page(v, up);
        const auto a = answer_practice_page(v, accept);
        ASSERT_TRUE(a.practise);
        EXPECT_EQ(*a.practise, c.chosen) << c.downs << " down, " << c.ups << " up";
    }
    practice_view v = attacks(3);
    v.now = "attack_1";
    frame f;
    draw_practice_page(v, f);
    for (const char* t :
         {"Practice", "The attacks of Training", "attack_0", "attack_2", "practised now"})
        EXPECT_TRUE(overlay_says(f, t)) << t;
    // The click lands where the row was really drawn. No key has moved this view's focus off the
    // first row, so an answer of 2 can only come from the pointer.
    const std::optional<vec2> at = overlay_place(f, "attack_2");
    ASSERT_TRUE(at);
    menu_moves click;
    click.pointer = vec2{at->x + 10, at->y};
    click.release = true;
    const auto a = answer_practice_page(v, click);
    ASSERT_TRUE(a.practise);
    EXPECT_EQ(*a.practise, 2);
    menu_moves back;
    back.back = true;
    EXPECT_TRUE(answer_practice_page(v, back).back);
    practice_view none = attacks(0);
    menu_moves accept;
    accept.accept = true;
    // This tests that no index is present, not that it is zero: choosing attack 0 still counts as
    // an answer.
    EXPECT_FALSE(answer_practice_page(none, accept).practise) << "nothing to practise";
}

TEST(practice_page, a_long_list_scrolls_with_the_focus) {
    practice_view v = attacks(30);
    menu_moves down;
    down.down = true;
    // From row 0, 25 downs focus attack_25, which the window can only show by scrolling attack_0
    // out.
    for (int i = 0; i < 25; ++i) answer_practice_page(v, down);
    frame f;
    draw_practice_page(v, f);
    EXPECT_TRUE(overlay_says(f, "attack_25"));
    EXPECT_FALSE(overlay_says(f, "attack_0"));
}

} // namespace
} // namespace gyre
