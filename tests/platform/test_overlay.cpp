// The overlay pass: upright pictures in overlay units land where the screen fit puts the
// view, whatever the window's shape and the view's turn.
#include "core/kinds.h"
#include "platform/drawing_kit.h"
#include "platform/screenshot.h"
#include "presentation/controls_card.h"
#include "presentation/view.h"
#include "support/png_picture.h"
#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace gyre {
namespace {

bool near(SDL_Color c, colour want, int tolerance = 6) {
    return std::abs(c.r - channel_byte(want.r)) <= tolerance &&
           std::abs(c.g - channel_byte(want.g)) <= tolerance &&
           std::abs(c.b - channel_byte(want.b)) <= tolerance;
}

constexpr colour field{40, 60, 80};
constexpr colour red{220, 30, 30};
constexpr colour green{30, 200, 60};
constexpr colour blue{20, 40, 230};
constexpr colour yellow{250, 230, 20};
constexpr colour magenta{230, 30, 220};

// A frame with nothing in the world and a few overlay pictures; the view is turned, which
// the overlay must not follow.
frame overlay_frame() {
    frame f;
    f.background = field;
    f.view = view_spec{{2000, 2000}, 37, 2560, 1440};
    f.add(overlay_rect{200, 100, 400, 300, red, 1, 0});
    f.add(overlay_rect{900, 100, 400, 300, red, 1, 120});
    f.add(overlay_sprite{art_of(kind_id::projectile_marker), 0, vec2{1800, 400}, 3, green, 1});
    f.add(overlay_text{.text = "WIDE",
                       .pos = {2400, 1300},
                       .size = 120,
                       .tint = blue,
                       .align = text_align::right,
                       .valign = text_valign::baseline,
                       .outline = yellow,
                       .outline_width = 8});
    // Reaches far past the view on the left: the band beside it stays black.
    f.add(overlay_rect{-500, 1000, 700, 100, magenta, 1, 0});
    return f;
}

// The box holding every pixel near a colour, in overlay units; empty when there is none.
struct found_box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    bool empty() const { return right < left; }
};

found_box find(const testing::picture& p, const fit_rect& fit, double k, colour want) {
    found_box b;
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x)
            if (near(p.at(x, y), want, 20)) {
                const double u = (x + 0.5 - fit.x) / k, v = (y + 0.5 - fit.y) / k;
                b.left = std::min(b.left, u);
                b.right = std::max(b.right, u);
                b.top = std::min(b.top, v);
                b.bottom = std::max(b.bottom, v);
            }
    return b;
}

TEST(overlay, pictures_land_in_overlay_units_upright_at_every_window_shape) {
    struct shape {
        int w, h;
    };
    // A window of the view's shape, one with bands above and below, one with bands beside.
    const shape shapes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gyre_overlay_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const shape sh : shapes) {
        SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
        const auto png = dir / (std::to_string(sh.w) + "x" + std::to_string(sh.h) + ".png");
        const auto written = write_screenshot(overlay_frame(), sh.w, sh.h, png);
        ASSERT_TRUE(written) << written.error();
        const testing::picture p = testing::load_picture(png);
        ASSERT_TRUE(p.s);
        const fit_rect fit = screen_fit(2560, 1440, sh.w, sh.h);
        const double k = fit.width / 2560;
        const auto px = [&](double u, double v) {
            return p.at(static_cast<int>(fit.x + u * k), static_cast<int>(fit.y + v * k));
        };
        const auto tol = 2 / k + 1; // two pixels of softened edge, in overlay units

        // The square rectangle covers exactly its box, upright.
        const found_box sq = find(p, fit, k, red);
        EXPECT_NEAR(sq.left, 200, tol);
        EXPECT_NEAR(sq.top, 100, tol);
        EXPECT_NEAR(sq.bottom, 400, tol);
        EXPECT_NEAR(sq.right, 1300, tol); // the rounded one beside it ends there
        EXPECT_TRUE(near(px(400, 250), red));
        EXPECT_TRUE(near(px(210, 110), red)) << "a square corner is filled";
        EXPECT_TRUE(near(px(620, 250), field));
        // The rounded one's corners are cut, its middle and edges' middles are not.
        EXPECT_TRUE(near(px(910, 110), field)) << "a rounded corner is cut";
        EXPECT_TRUE(near(px(1100, 105), red));
        EXPECT_TRUE(near(px(905, 250), red));

        // The warning marker's artwork, three times its size, centred where asked: its solid
        // centre is green, and its outline, 54 units out from the centre at scale 1, reaches
        // 162 out.
        EXPECT_TRUE(near(px(1800, 400), green));
        const found_box sp = find(p, fit, k, green);
        EXPECT_NEAR((sp.left + sp.right) / 2, 1800, tol);
        EXPECT_NEAR((sp.top + sp.bottom) / 2, 400, tol);
        // Drawn for scale 1 and stretched threefold, its edge softens over some pixels.
        EXPECT_NEAR(sp.bottom - sp.top, 2 * 162, 2 * (tol + 3 / k));

        // The text ends at its position and stands on its baseline there; its outline
        // surrounds it.
        const found_box ink = find(p, fit, k, blue);
        ASSERT_FALSE(ink.empty());
        EXPECT_LT(ink.right, 2400);
        EXPECT_GT(ink.right, 2400 - 30);
        EXPECT_LT(ink.bottom, 1300 + tol);
        EXPECT_GT(ink.bottom, 1300 - 20);
        EXPECT_NEAR(ink.bottom - ink.top, 120 * 0.73, 12); // capitals of a 120-unit font
        const found_box rim = find(p, fit, k, yellow);
        ASSERT_FALSE(rim.empty());
        EXPECT_LT(rim.left, ink.left);
        EXPECT_GT(rim.right, ink.right);
        EXPECT_LT(rim.top, ink.top);
        EXPECT_GT(rim.bottom, ink.bottom);

        // Nothing spills out of the view's rectangle into a band.
        if (fit.x > 1) {
            for (int y = 0; y < sh.h; y += 5)
                EXPECT_TRUE(near(p.at(static_cast<int>(fit.x) - 1, y), black, 0)) << y;
        }
        if (fit.y > 1) {
            for (int x = 0; x < sh.w; x += 5)
                EXPECT_TRUE(near(p.at(x, static_cast<int>(fit.y) - 1), black, 0)) << x;
        }
        const found_box cut = find(p, fit, k, magenta);
        EXPECT_NEAR(cut.left, 0, tol);
        EXPECT_NEAR(cut.right, 200, tol);
    }
    if (!std::getenv("GYRE_KEEP_PICTURES")) std::filesystem::remove_all(dir);
}

TEST(overlay, the_controls_card_holds_every_line_within_its_paper_at_every_window_shape) {
    frame f;
    f.background = field;
    f.view = view_spec{{2000, 2000}, 0, 2560, 1440};
    add_controls_card(f.overlay);
    // A folder of this process's own: the suite runs these tests in several builds at once.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gyre_card_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& [w, h] : {std::pair{1024, 768}, {1920, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto png = dir / (std::to_string(w) + ".png");
        ASSERT_TRUE(write_screenshot(f, w, h, png));
        const testing::picture p = testing::load_picture(png);
        ASSERT_EQ(p.w(), w);
        // The paper: dark, nearly opaque over the field.
        int left = w, right = 0, top = h, bottom = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = p.at(x, y);
                if (c.r < 30 && c.g < 30 && c.b < 35 && !near(c, black, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ASSERT_LT(left, right);
        // It stands inside the view, and every letter (light ink) lies on it, clear of its
        // edge.
        const fit_rect fit = screen_fit(2560, 1440, w, h);
        EXPECT_GE(left, fit.x);
        EXPECT_LE(right, fit.x + fit.width);
        int letters = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = p.at(x, y);
                if (c.r < 180 || c.g < 180 || c.b < 180) continue;
                ++letters;
                EXPECT_TRUE(x > left + 4 && x < right - 4 && y > top + 4 && y < bottom - 4)
                    << x << "," << y;
            }
        EXPECT_GT(letters, 500);
    }
    if (!std::getenv("GYRE_KEEP_PICTURES")) std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gyre
