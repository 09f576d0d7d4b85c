// The Stats page drawn from a history file, as the window shows it: a bar for each run where
// the chart puts it, as high as its score, over the page's panel.
#include "menus/stats_page.h"
#include "platform/screenshot.h"
#include "support/png_picture.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gyre {
namespace {

int distance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(stats_picture, the_page_of_a_fixture_history_shows_each_run_as_a_bar) {
    const auto history = read_history(GYRE_TEST_FIXTURES "/history");
    ASSERT_TRUE(history) << history.error();
    ASSERT_EQ(history->runs.size(), 13u);
    const stats_view v{summarise(history->runs), 38, history->skipped.size(), "", {}, {}};
    frame f;
    f.background = colour{90, 120, 150};
    f.view = view_spec{{0, 0}, 0, 2560, 1440};
    draw_stats_page(v, f);
    const auto png = std::filesystem::temp_directory_path() /
                     ("gyre-stats-" + std::to_string(::getpid()) + ".png");
    // 1280x720 is half the overlay's units each way.
    ASSERT_TRUE(write_screenshot(f, 1280, 720, png));
    const testing::picture p = testing::load_picture(png);
    ASSERT_TRUE(p.s);
    if (!std::getenv("GYRE_KEEP_PICTURES")) std::filesystem::remove(png);

    const chart_box c = stats_chart_box();
    auto px = [](double units) { return static_cast<int>(units / 2); };
    // The panel, where no bar stands: over the chart's top left.
    const SDL_Color panel = p.at(px(c.left + 2), px(c.top + 6));
    const int top = 41; // the highest of the scores
    for (std::size_t i = 0; i < v.summary.last_fifty.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        const int score = v.summary.last_fifty[i];
        const double h = std::max(4.0, c.height * score / top);
        const int x = px(c.left + (static_cast<double>(i) + 0.5) * c.width / 50);
        const int base = px(c.top + c.height - 2);
        EXPECT_GT(distance(p.at(x, base), panel), 60) << "a bar stands at its place";
        if (h < c.height - 20) {
            EXPECT_LT(distance(p.at(x, px(c.top + c.height - h - 12)), panel), 12)
                << "nothing above a bar of " << score << " seconds";
        }
        if (h > 24) {
            EXPECT_GT(distance(p.at(x, px(c.top + c.height - h + 10)), panel), 60)
                << "the bar reaches as high as " << score << " seconds";
        }
    }
    // Past the thirteen bars the chart is empty.
    EXPECT_LT(distance(p.at(px(c.left + 20.5 * c.width / 50), px(c.top + c.height - 10)), panel),
              12);
    // The page's title is written in light letters across the top of the panel.
    int light = 0;
    for (int x = px(1100); x < px(1460); ++x)
        for (int y = px(150); y < px(260); ++y)
            if (const SDL_Color k = p.at(x, y); k.r > 200 && k.g > 200 && k.b > 200) ++light;
    EXPECT_GT(light, 300);
}

} // namespace
} // namespace gyre
