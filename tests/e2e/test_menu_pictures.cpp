// The pages and notices as a player sees them, at four window sizes and in both views: every
// line of a menu page stands inside its panel, whatever its length, so nothing spills over
// the dimmed field beside it; a note on the Controls page keeps clear of the footer; the F1
// card keeps clear of the score; the invulnerability badge holds its words with room to
// spare; the run's summary keeps clear of the title, the play button, the marker and the
// sphere.
#include "core/field.h"
#include "e2e/support.h"
#include "menus/layout.h"
#include "menus/style.h"
#include "presentation/contrast.h"
#include "presentation/fixed_view.h"
#include "presentation/palette.h"
#include "presentation/screen_layout.h"
#include "presentation/view.h"
#include "support/png_picture.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace gyre::testing {
namespace {

struct window_size {
    int w, h;
};
constexpr window_size sizes[] = {{640, 360}, {1280, 720}, {1920, 1080}, {2560, 1440}};

// The two views, as the settings file chooses them.
struct view_case {
    const char* name;
    bool fixed;
};
constexpr view_case views[] = {{"turning", false}, {"fixed", true}};

colour colour_of(SDL_Color c) {
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

double distance(colour a, colour b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Whether a pixel is of the menus' light letters: their ink or its dimmed form, as the
// middle of a stroke shows it.
bool is_letter(SDL_Color c) {
    return distance(colour_of(c), menu_style::ink) < 50 ||
           distance(colour_of(c), menu_style::dim_ink) < 50;
}

// A rectangle of picture pixels, inclusive; empty until something is found.
struct found_box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    void take(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    bool meets(const found_box& o) const {
        return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom &&
               o.top <= bottom;
    }
};

// A picture of the game at one size, with the overlay's units to its pixels.
struct shot {
    picture p;
    fit_rect fit;
    double k = 1;    // picture pixels per overlay unit
    int palette = 0; // the palette of the pictured step
    colour at(int x, int y) const { return colour_of(p.at(x, y)); }
    int px(double units) const { return static_cast<int>(fit.x + units * k); }
    int py(double units) const { return static_cast<int>(fit.y + units * k); }
    // Where pixels near `c` stand within a box of overlay units; with `solid`, only pixels
    // whose neighbours are near it too, so the soft edge of something else, passing through
    // every colour between its own and the field's, is not taken for it.
    found_box find(colour c, double tolerance, double left, double top, double right, double bottom,
                   bool solid = false) const {
        found_box b;
        const auto near = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < p.w() && y < p.h() && distance(at(x, y), c) < tolerance;
        };
        for (int y = std::max(0, py(top)); y < std::min(p.h(), py(bottom)); ++y)
            for (int x = std::max(0, px(left)); x < std::min(p.w(), px(right)); ++x)
                if (near(x, y) && (!solid || (near(x - 1, y) && near(x + 1, y) && near(x, y - 1) &&
                                              near(x, y + 1))))
                    b.take(x, y);
        return b;
    }
};

// What a case starts from and plays.
struct page_case {
    const char* name;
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

// Runs the case headless for the palette of its last step, then takes its picture.
shot take(const std::filesystem::path& dir, const page_case& c, window_size size, bool fixed,
          const char* seed = "3") {
    const auto data = dir / "data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (fixed) write_file(data / "gamedata.ini", "[options]\nfixed_view=1\n");
    write_file(dir / "in.txt", c.script);
    const std::string common = " --steps " + std::to_string(c.steps) + " --seed " + seed +
                               " --input " + (dir / "in.txt").string() + " --data-dir " +
                               data.string();
    shot s;
    const auto trace = dir / "t.jsonl";
    const auto headless = run_gyre("--headless --trace " + trace.string() + common);
    EXPECT_EQ(headless.status, 0) << headless.output;
    // A paused tick's line says nothing of the palette: the last step's does.
    for (const json& line : read_trace(trace))
        if (line.contains("current_palette")) s.palette = line.at("current_palette").get<int>();
    // The settings as they were: the headless run may have saved a record.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (fixed) write_file(data / "gamedata.ini", "[options]\nfixed_view=1\n");
    const auto png = dir / "shot.png";
    const auto r = run_gyre("--screenshot " + png.string() + " --size " + std::to_string(size.w) +
                            "x" + std::to_string(size.h) + common);
    EXPECT_EQ(r.status, 0) << r.output;
    s.p = load_picture(png);
    s.fit = screen_fit(view_width, view_height, size.w, size.h);
    s.k = s.fit.width / view_width;
    return s;
}

// Pixels at a size drawn as they would be at 1280x720, for counts and margins.
int scaled(const shot& s, double at_half) {
    return std::max(1, static_cast<int>(at_half * s.k * 2));
}

// Takes the case's picture in each view at each size and checks it, each named in a failure.
template <class Check>
void in_every_view_and_size(const std::filesystem::path& dir, const page_case& c, Check check,
                            const char* seed = "3") {
    for (const view_case& v : views)
        for (const window_size size : sizes) {
            SCOPED_TRACE(std::string(c.name) + ", " + v.name + " view, " + std::to_string(size.w) +
                         "x" + std::to_string(size.h));
            const shot s = take(dir, c, size, v.fixed, seed);
            ASSERT_TRUE(s.p.s);
            check(s, v, size);
        }
}

TEST(menu_pictures, every_line_of_every_page_stands_inside_its_panel_at_every_size) {
    const page_case cases[] = {
        {"options", key(30, "escape"), 60},
        {"paused", "2 click play_button\n" + key(300, "escape"), 360},
        {"controls", to_controls(), 66},
        {"waiting for a key", to_controls() + key(70, "return"), 76},
    };
    const menu_page pages[] = {menu_page::main, menu_page::main, menu_page::controls,
                               menu_page::capture};
    const auto dir = temp_dir("menu-pictures");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        in_every_view_and_size(
            dir, cases[i], [&](const shot& s, const view_case&, window_size size) {
                const area panel = layout_of(pages[i], view_width, view_height).panel;
                const int left = s.px(panel.x), right = s.px(panel.x + panel.width);
                const int top = s.py(panel.y), bottom = s.py(panel.y + panel.height);
                ASSERT_GT(left, scaled(s, 16));
                ASSERT_LT(right, size.w - scaled(s, 16));
                // The panel itself is dark where no line stands: it is where the layout says.
                EXPECT_LT(s.at(left + scaled(s, 6), (top + bottom) / 2).r, 60);
                // Beside the panel, and in a margin along its inner sides, there are no letters.
                const int margin = scaled(s, 8), beside = scaled(s, 14);
                int spilt = 0, letters = 0;
                for (int y = top; y < bottom; ++y) {
                    for (int x = left - beside; x < left + margin; ++x)
                        spilt += is_letter(s.p.at(x, y));
                    for (int x = right - margin; x <= right + beside; ++x)
                        spilt += is_letter(s.p.at(x, y));
                    for (int x = left + margin; x < right - margin; ++x)
                        letters += is_letter(s.p.at(x, y));
                }
                EXPECT_GT(letters, 2000 * s.k * s.k * 4 / 3) << "the page's lines are drawn";
                EXPECT_EQ(spilt, 0) << "letters beside the panel or at its very edge";
            });
}

TEST(menu_pictures, a_note_on_the_controls_page_keeps_clear_of_its_footer_at_every_size) {
    // Reset to defaults, four rows down the Controls page, says so in a note.
    std::string reset = to_controls();
    for (int i = 0; i < 4; ++i) reset += key(64 + 2 * i, "down");
    reset += key(74, "return");
    const page_case c{"reset", reset, 80};
    const auto dir = temp_dir("menu-note");
    const page_layout l = layout_of(menu_page::controls, view_width, view_height);
    in_every_view_and_size(dir, c, [&](const shot& s, const view_case&, window_size) {
        const double x0 = l.panel.x, x1 = l.panel.x + l.panel.width;
        const double below = l.rows.back().y + l.rows.back().height;
        const double bottom = l.panel.y + l.panel.height;
        const found_box note = s.find(menu_style::note_colour, 60, x0, below, x1, bottom);
        const found_box footer = s.find(menu_style::dim_ink, 40, x0, below, x1, bottom);
        ASSERT_FALSE(note.empty()) << "no note";
        ASSERT_FALSE(footer.empty()) << "no footer";
        EXPECT_LT(note.bottom, footer.top) << "the note runs into the footer";
        EXPECT_GT(note.left, s.px(x0)) << "the note leaves its panel";
        EXPECT_LT(note.right, s.px(x1));
    });
}

// The plate behind the texts over the play, as the picture holds it over the field.
colour plate_on(const shot& s, colour background) {
    const auto table = make_palette_table();
    const plate_look look = plate_for(
        table[static_cast<std::size_t>(s.palette)][static_cast<std::size_t>(slot_marker)]);
    return plate_over(look, background);
}

colour slot_of(const shot& s, int slot) {
    const auto table = make_palette_table();
    const colour c = table[static_cast<std::size_t>(s.palette)][static_cast<std::size_t>(slot)];
    return {double(channel_byte(c.r)), double(channel_byte(c.g)), double(channel_byte(c.b))};
}

TEST(menu_pictures, the_controls_card_keeps_clear_of_the_score_in_both_views_at_every_size) {
    // The card covers what lies under it, so the score is found where it stands without it.
    const page_case with_card{"card", key(30, "f1"), 40};
    const page_case without{"no card", "", 40};
    const auto dir = temp_dir("menu-card");
    in_every_view_and_size(
        dir, with_card, [&](const shot& s, const view_case& v, window_size size) {
            const shot bare = take(dir, without, size, v.fixed);
            ASSERT_TRUE(bare.p.s);
            const colour field = slot_of(s, 0);
            // The score's plate, at the top in the middle or in the fixed view's left margin;
            // on the turning view the title's dark shadow stands from 290 down.
            const double x1 = v.fixed ? 900 : 1660, y1 = v.fixed ? 700 : 290;
            const found_box score =
                bare.find(plate_on(bare, field), 14, v.fixed ? 0 : 900, 0, x1, y1, true);
            ASSERT_LT(score.bottom, bare.py(y1) - 1) << "the score reaches past where it is sought";
            ASSERT_LT(score.right, bare.px(x1) - 1);
            // The card's paper, where it lies over the plain field.
            const found_box card =
                s.find(blend(field, {18, 18, 24}, 0.9), 10, 0, 0, view_width, view_height, true);
            ASSERT_FALSE(score.empty()) << "no score";
            ASSERT_FALSE(card.empty()) << "no card";
            EXPECT_FALSE(score.meets(card)) << "the card covers the score";
            if (v.fixed)
                EXPECT_LT(score.right, card.left);
            else
                EXPECT_LT(score.bottom, card.top);
        });
}

TEST(menu_pictures, the_invulnerability_badge_holds_its_words_with_room_at_every_size) {
    const page_case c{"badge", key(30, "c"), 40};
    const auto dir = temp_dir("menu-badge");
    in_every_view_and_size(dir, c, [&](const shot& s, const view_case&, window_size) {
        const found_box plate = s.find(plate_on(s, slot_of(s, 0)), 14, 0, 0, 700, 120);
        const found_box words = s.find(slot_of(s, slot_marker), 40, 100, 0, 700, 120);
        ASSERT_FALSE(plate.empty());
        ASSERT_FALSE(words.empty());
        const int room = scaled(s, 3);
        EXPECT_GE(words.left - plate.left, room);
        EXPECT_GE(plate.right - words.right, room) << "the words touch the badge's edge";
        EXPECT_GE(words.top - plate.top, room);
        EXPECT_GE(plate.bottom - words.bottom, room);
    });
}

TEST(menu_pictures, the_runs_summary_keeps_clear_of_the_title_the_button_the_marker_and_sphere) {
    // Seed 2 ends its unsteered run in phase 3, 29 seconds in, at step 1800; the picture is
    // from when the brackets round what hit have gone again.
    const page_case c{"summary", "2 click play_button\n", 2000};
    const auto dir = temp_dir("menu-summary");
    in_every_view_and_size(
        dir, c,
        [&](const shot& s, const view_case& v, window_size) {
            const colour ink = slot_of(s, slot_marker);
            if (!v.fixed) {
                // Between the play button (to 770) and the marker (from 930), which stand
                // where the turning view always has them.
                const found_box plate =
                    s.find(plate_on(s, slot_of(s, 0)), 14, 700, 700, 1860, 1000);
                const found_box words = s.find(ink, 30, 700, 700, 1860, 928);
                ASSERT_FALSE(plate.empty());
                ASSERT_FALSE(words.empty());
                EXPECT_GT(plate.top, s.py(770)) << "over the play button";
                EXPECT_LT(plate.bottom, s.py(930)) << "over the marker";
                EXPECT_GE(words.top, plate.top);
                EXPECT_LE(words.bottom, plate.bottom);
                return;
            }
            // In the right margin, under the title, clear of the sphere in the middle.
            const overlay_box m = fixed_right_margin;
            const found_box plate =
                s.find(plate_on(s, slot_of(s, 0)), 14, m.x - 40, m.y, m.right() + 40, 1000);
            // The title's letters are thick; the thin rims of projectiles flying past are not
            // taken for them.
            const found_box title =
                s.find(slot_of(s, slot_sphere), 30, m.x - 40, m.y, m.right() + 40, 380, true);
            ASSERT_FALSE(plate.empty()) << "no summary";
            ASSERT_FALSE(title.empty()) << "no title";
            EXPECT_LT(title.bottom, plate.top) << "the summary runs into the title";
            EXPECT_GE(plate.left, s.px(m.x));
            EXPECT_LE(plate.right, s.px(m.right()));
            EXPECT_GE(title.left, s.px(m.x));
            // The sphere, swelling on the beat at most a few percent, stays far inside.
            const double sphere = 450 * 1.1 / fixed_view_zoom;
            EXPECT_GT(plate.left, s.px(view_width / 2 + sphere));
            EXPECT_GT(title.left, s.px(view_width / 2 + sphere));
        },
        "2");
}

} // namespace
} // namespace gyre::testing
