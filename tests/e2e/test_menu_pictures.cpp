// The menus as a player sees them: every line of a page stands inside its panel, whatever
// its length, so nothing spills over the dimmed field beside it.
#include "core/field.h"
#include "e2e/support.h"
#include "menus/layout.h"
#include "support/png_picture.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace gyre::testing {
namespace {

// Whether a pixel is of the menus' light letters: their ink or its dimmed form, as the
// middle of a stroke shows it.
bool is_letter(SDL_Color c) {
    auto near = [&](int r, int g, int b) {
        return std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b) < 50;
    };
    return near(226, 229, 238) || near(150, 156, 172);
}

// The input that opens a page from the title, and the page.
struct page_case {
    const char* name;
    menu_page page;
    std::string script;
    int steps;
};

std::string key(int step, const char* name) {
    std::string s = std::to_string(step);
    s.append(" key ").append(name).append(" down\n").append(std::to_string(step + 1));
    return s.append(" key ").append(name).append(" up\n");
}

// Escape opens the options on the title; the seventh row down is Controls.
std::string to_controls() {
    std::string s = key(30, "escape");
    for (int i = 0; i < 7; ++i) s += key(34 + 2 * i, "down");
    return s + key(60, "return");
}

TEST(menu_pictures, every_line_of_a_page_stands_inside_its_panel) {
    const page_case cases[] = {
        {"options", menu_page::main, key(30, "escape"), 60},
        {"paused", menu_page::main, "2 click play_button\n" + key(300, "escape"), 360},
        {"controls", menu_page::controls, to_controls(), 66},
        {"waiting for a key", menu_page::capture, to_controls() + key(70, "return"), 76},
    };
    const auto dir = temp_dir("menu-pictures");
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / "in.txt", c.script);
        const auto png = dir / "menu.png";
        const auto r = run_gyre("--screenshot " + png.string() + " --size 1280x720 --steps " +
                                std::to_string(c.steps) + " --seed 3 --input " +
                                (dir / "in.txt").string() + " --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        const picture p = load_picture(png);
        ASSERT_TRUE(p.s);
        // 1280x720 is half the overlay's units each way.
        const area panel = layout_of(c.page, view_width, view_height).panel;
        const int left = static_cast<int>(panel.x / 2),
                  right = static_cast<int>((panel.x + panel.width) / 2);
        const int top = static_cast<int>(panel.y / 2),
                  bottom = static_cast<int>((panel.y + panel.height) / 2);
        ASSERT_GT(left, 16);
        ASSERT_LT(right, 1280 - 16);
        // The panel itself is dark where no line stands: it is where the layout says.
        EXPECT_LT(p.at(left + 6, (top + bottom) / 2).r, 60);
        // Beside the panel, and in a margin along its inner sides, there are no letters.
        const int margin = 8;
        int spilt = 0, letters = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left - 14; x < left + margin; ++x) spilt += is_letter(p.at(x, y));
            for (int x = right - margin; x <= right + 14; ++x) spilt += is_letter(p.at(x, y));
            for (int x = left + margin; x < right - margin; ++x) letters += is_letter(p.at(x, y));
        }
        EXPECT_GT(letters, 2000) << "the page's lines are drawn";
        EXPECT_EQ(spilt, 0) << "letters beside the panel or at its very edge";
    }
}

} // namespace
} // namespace gyre::testing
