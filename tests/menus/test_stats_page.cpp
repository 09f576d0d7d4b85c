// The Stats page says what the history holds, and its bars stand as high as their scores.
#include "menus/stats_page.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace gyre {
namespace {

std::vector<std::string> texts(const frame& f) {
    std::vector<std::string> out;
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it)) out.push_back(t->text);
    return out;
}

// The chart's bars, left to right: the rectangles that stand on its baseline.
std::vector<overlay_rect> bars(const frame& f) {
    // A bar is told from other rectangles by two things: its bottom edge lies on the chart's
    // baseline, and it is narrower than a fortieth of the chart, which fifty bars side by side
    // must be.
    const chart_box c = stats_chart_box();
    std::vector<overlay_rect> out;
    for (const overlay_item& it : f.overlay)
        if (const auto* r = std::get_if<overlay_rect>(&it))
            if (std::abs(r->y + r->height - (c.top + c.height)) < 1e-9 && r->width < c.width / 40)
                out.push_back(*r);
    return out;
}

// Matches a whole text item, never part of one, so looking for "0" is not satisfied by "20 s".
bool says(const frame& f, const std::string& text) {
    const auto all = texts(f);
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(stats_page, times_and_means_read_as_a_player_expects) {
    struct row {
        std::uint64_t steps;
        const char* text;
    };
    // Sixty steps make a second and the remainder is dropped, never rounded up: 60 * 59 + 59 is
    // one step short of a minute and still reads "59 s". From an hour on, the seconds go too, so 3
    // h 7 min 59 s reads "3 h 07 min".
    const row rows[] = {{0, "0 s"},
                        {59, "0 s"},
                        {60 * 59 + 59, "59 s"},
                        {60 * 60, "1 min 00 s"},
                        {60 * 754, "12 min 34 s"},
                        {60 * 3600, "1 h 00 min"},
                        {60 * (3 * 3600 + 7 * 60 + 59), "3 h 07 min"}};
    for (const row& r : rows) EXPECT_EQ(played_time_text(r.steps), r.text) << r.steps;
    // 12.25 is exact in binary, so this is a true tie, and it goes to the even digit: 12.2, not
    // 12.3.
    EXPECT_EQ(average_text(12.25), "12.2 s");
    EXPECT_EQ(average_text(7), "7.0 s");
}

TEST(stats_page, the_page_shows_the_figures_and_a_bar_for_each_of_the_last_fifty) {
    std::vector<history_entry> runs;
    // Scores cycle through 0 to 16. The last fifty of the 63 runs are 13 to 62, so the first bar
    // scores 13 and the highest score, 16, falls inside the window at the fourth bar.
    for (int i = 0; i < 63; ++i)
        runs.push_back({"t", i % 17, 2, "att_basic_split", 1,
                        600 + 60u * static_cast<unsigned>(i % 17), false});
    // The record of 20 is above any score in the runs, so "20 s" can only come from the stored
    // value.
    stats_view v{summarise(runs), 20, 2, "", {}, {}};
    frame f;
    draw_stats_page(v, f);
    EXPECT_TRUE(says(f, "Stats"));
    EXPECT_TRUE(says(f, "63")) << "runs played";
    EXPECT_TRUE(says(f, played_time_text(v.summary.steps_played)));
    EXPECT_TRUE(says(f, "20 s")) << "the stored record, above the history's best";
    EXPECT_TRUE(says(f, average_text(v.summary.average_last_ten)));
    EXPECT_TRUE(says(f, "2 lines of history.csv could not be read"));
    const auto b = bars(f);
    ASSERT_EQ(b.size(), 50u);
    // Left to right in the order played, each as high as its score against the highest.
    const double full = stats_chart_box().height;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const int score = v.summary.last_fifty[i];
        // A score of 8 stands at half the chart's height, and a score of 0 still gets a bar 4
        // high, so each run stays visible and the count stays at fifty.
        EXPECT_NEAR(b[i].height, std::max(4.0, full * score / 16), 1e-9) << i;
        if (i > 0) {
            EXPECT_GT(b[i].x, b[i - 1].x);
        }
    }
}

TEST(stats_page, an_empty_or_unreadable_history_says_so) {
    frame f;
    draw_stats_page(stats_view{}, f);
    EXPECT_TRUE(says(f, "0"));
    EXPECT_TRUE(says(f, "-")) << "no mean of no runs";
    EXPECT_TRUE(says(f, "No runs yet: every run you play shows here."));
    EXPECT_TRUE(bars(f).empty());
    frame g;
    // A reason in the fourth field turns the page from "no runs yet" to "cannot be read", though
    // the summary is just as empty.
    draw_stats_page(stats_view{{}, 0, 0, "larger than a history can be", {}, {}}, g);
    EXPECT_TRUE(says(g, "The history cannot be read: larger than a history can be"));
}

} // namespace
} // namespace gyre
