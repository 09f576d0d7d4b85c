// The octagon round a sprite's visible pixels.
#include "presentation/outline.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace gyre {
namespace {

// Builds one opacity byte per pixel, row after row: in a 10-wide image, pixel (3, 6) lands at
// index 63.
std::vector<std::uint8_t> image(int w, int h, const std::function<bool(int, int)>& shows) {
    std::vector<std::uint8_t> a(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y * w + x)] = shows(x, y) ? 200 : 0;
    return a;
}

// Whether a point (as shares of the image) lies in a convex outline, on its edge included.
bool within(const std::vector<vec2>& o, vec2 p) {
    // The first edge with a clear sign fixes the side the point must keep to, so corners listed in
    // either direction work.
    double sign = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const vec2 a = o[i], b = o[(i + 1) % o.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line gives a cross product near zero of either sign through
        // rounding. Skipping it lets pixel corners touch the outline, while the other edges still
        // reject points further along that line.
        if (std::fabs(cross) < 1e-12) continue;
        if (sign == 0) sign = cross;
        if (cross * sign < 0) return false;
    }
    return true;
}

struct shape {
    const char* name;
    int w, h;
    std::function<bool(int, int)> shows;
    std::size_t corners;
    double most_area; // the outline covers at most this share of the image
};

TEST(outline, holds_every_visible_pixel_and_little_else) {
    // The area caps sit just above the tightest fit. The triangle's diagonal steps push its
    // slanted edge out to x = y + 1, which adds a fifth corner and covers 1299.5 of 2500 pixels,
    // about 0.52.
    const shape shapes[] = {
        {"opaque", 40, 30, [](int, int) { return true; }, 4, 1},
        {"one_pixel", 10, 10, [](int x, int y) { return x == 3 && y == 6; }, 4, 0.0101},
        {"disc", 64, 64, [](int x, int y) { return std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 30; },
         8, 0.75},
        {"disc_in_a_strip", 128, 40,
         [](int x, int y) { return std::hypot(x + 0.5 - 64, y + 0.5 - 20) < 19; }, 8, 0.25},
        {"triangle", 50, 50, [](int x, int y) { return x <= y; }, 5, 0.53},
        {"band_across", 60, 60, [](int, int y) { return y >= 20 && y < 40; }, 4, 0.34},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const auto a = image(s.w, s.h, s.shows);
        const auto o = visible_outline(a, s.w, s.h);
        EXPECT_EQ(o.size(), s.corners);
        // Without this cap, an outline round the whole image would pass the containment check
        // below.
        EXPECT_LE(outline_area(o), s.most_area);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                if (!s.shows(x, y)) continue;
                // All four corners of the pixel: the artwork is never cut.
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
                    ASSERT_TRUE(within(
                        o, {static_cast<double>(x + dx) / s.w, static_cast<double>(y + dy) / s.h}))
                        << x << "," << y;
            }
    }
}

TEST(outline, nothing_visible_has_no_outline) {
    const auto a = image(16, 16, [](int, int) { return false; });
    EXPECT_TRUE(visible_outline(a, 16, 16).empty());
    // Zero corners must give zero area, since an empty outline is a valid result.
    EXPECT_EQ(outline_area({}), 0);
}

} // namespace
} // namespace gyre
