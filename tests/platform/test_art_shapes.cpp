// The artwork's shapes as a player tells them apart at a glance: whatever its colour, an enemy
// arrow is no small copy of the marker.
#include "core/kinds.h"
#include "platform/art.h"
#include "platform/paths.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace gyre {
namespace {

constexpr int grid = 48;

// Where a sprite's artwork shows, as a grid of its own bounding box: the shape with its size
// and proportions taken away, so only the outline is left to tell it apart.
std::vector<bool> silhouette(const sprite_info& s) {
    const auto assets = find_assets();
    if (!assets) {
        ADD_FAILURE() << "no artwork beside the tests";
        return {};
    }
    const int w = static_cast<int>(s.width) * 4, h = static_cast<int>(s.height) * 4;
    auto drawn = rasterise_svg(*assets / "art" / (std::string(s.name) + ".svg"), w, h);
    if (!drawn) {
        ADD_FAILURE() << drawn.error();
        return {};
    }
    SDL_Surface* p = drawn->get();
    const auto shows = [p](int x, int y) {
        const auto* row = static_cast<const Uint8*>(p->pixels) + y * p->pitch;
        Uint32 px = 0;
        std::memcpy(&px, row + x * 4, 4);
        return (px >> 24) > 64; // the lighter parts of a body count as the body
    };
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shows(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    std::vector<bool> out(grid * grid);
    if (x1 < x0) return out;
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx)
            out[static_cast<std::size_t>(gy * grid + gx)] =
                shows(x0 + (x1 - x0) * (2 * gx + 1) / (2 * grid),
                      y0 + (y1 - y0) * (2 * gy + 1) / (2 * grid));
    return out;
}

// How much two silhouettes cover the same cells: 1 for one shape, 0 for none in common.
double overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1 : static_cast<double>(both) / either;
}

TEST(art_shapes, an_inward_arrow_is_no_small_copy_of_the_marker) {
    const auto marker = silhouette(*art_of(kind_id::player));
    const auto arrow = silhouette(*art_of(kind_id::projectile_reverse));
    ASSERT_FALSE(marker.empty());
    // Both point the same way, to the right, so a copy drawn smaller would cover the same
    // cells of its box; a delta and a square-backed dart share little more than their nose.
    const double shared = overlap(marker, arrow);
    std::cout << "marker and inward arrow share " << shared << " of their silhouettes\n";
    EXPECT_LT(shared, 0.65) << "the old chevron shared 0.74, and read as a marker";
    // The measure itself tells a shape from its own small copy.
    EXPECT_GT(overlap(marker, silhouette(*art_of(kind_id::player))), 0.99);
}

} // namespace
} // namespace gyre
