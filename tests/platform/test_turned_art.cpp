// Large artwork turned with the view, as a screenshot draws it through SDL's own software
// renderer: the round sphere looks the same at every turn, at every size a screenshot is taken
// at, where a single quad of it once read the wrong part of its atlas page, or beyond it.
#include "core/field.h"
#include "core/frame.h"
#include "core/kinds.h"
#include "platform/screenshot.h"
#include "support/png_picture.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// The picture of the sphere alone at the centre of a view turned by `angle`.
testing::picture sphere_turned(double angle, int w, int h) {
    frame f;
    f.background = colour{40, 60, 90};
    f.view = view_spec{sphere_position, angle, view_width, view_height};
    world_item sphere;
    sphere.sprite = art_of(kind_id::evilsphere);
    sphere.pos = sphere_position;
    sphere.tint = colour{230, 120, 110};
    f.items.push_back(sphere);
    const fs::path png = fs::temp_directory_path() /
                         ("gyre-turned-" + std::to_string(::getpid()) + "-" + std::to_string(w) +
                          "-" + std::to_string(static_cast<int>(angle)) + ".png");
    const auto written = write_screenshot(f, w, h, png);
    EXPECT_TRUE(written) << written.error();
    testing::picture p = testing::load_picture(png);
    if (!std::getenv("GYRE_KEEP_PICTURES")) fs::remove(png);
    return p;
}

int distance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(turned_art, the_round_sphere_looks_the_same_at_every_turn_and_size) {
    struct size {
        int w, h;
    };
    for (const size s : {size{640, 360}, size{1280, 720}, size{1920, 1080}, size{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const testing::picture upright = sphere_turned(0, s.w, s.h);
        ASSERT_EQ(upright.w(), s.w);
        const double k = s.w / view_width;
        // Inside the disc's rim, which the artwork draws at 0.88 of its 450-pixel half.
        const double reach = 0.85 * 0.88 * 422 * k;
        for (const double angle : {17.0, 45.0, 100.0, 233.0}) {
            SCOPED_TRACE("turned by " + std::to_string(angle));
            const testing::picture turned = sphere_turned(angle, s.w, s.h);
            ASSERT_EQ(turned.w(), s.w);
            int samples = 0, unlike = 0;
            for (double r = 0; r <= reach; r += reach / 24)
                for (double a = 0; a < 360; a += 7.5) {
                    const int x = static_cast<int>(s.w / 2 + r * std::cos(a * pi / 180));
                    const int y = static_cast<int>(s.h / 2 + r * std::sin(a * pi / 180));
                    ++samples;
                    if (distance(upright.at(x, y), turned.at(x, y)) > 45) ++unlike;
                }
            // The bands' edges fall a pixel apart between the two, no more.
            EXPECT_LT(unlike, samples / 20) << unlike << " of " << samples << " points differ";
        }
    }
}

} // namespace
} // namespace gyre
