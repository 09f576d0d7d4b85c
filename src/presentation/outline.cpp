/*
 * Finds how far the visible pixels reach along x, y and both diagonals, then cuts their bounding
 * rectangle with the four diagonal limits. The result is cleaned of needless corners and scaled to
 * shares of the image, the form outline_area expects.
 */
#include "presentation/outline.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace gyre {

namespace {

// Keeps the part of a convex polygon where a x + b y <= c.
std::vector<vec2> clip(const std::vector<vec2>& poly, double a, double b, double c) {
    std::vector<vec2> out;
    const auto inside = [&](vec2 p) { return a * p.x + b * p.y <= c + 1e-9; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        if (inside(p)) out.push_back(p);
        // An edge that crosses the line adds its crossing point. Cutting (0,4) to (0,0) by x + y
        // >= 2 gives fp -2 and fq 2, so t is 0.5 and the point (0,2).
        if (inside(p) != inside(q)) {
            const double fp = a * p.x + b * p.y - c, fq = a * q.x + b * q.y - c;
            const double t = fp / (fp - fq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

} // namespace

std::vector<vec2> visible_outline(const std::vector<std::uint8_t>& alpha, int w, int h) {
    constexpr double big = std::numeric_limits<double>::max();
    double min_x = big, max_x = -big, min_y = big, max_y = -big;
    double min_sum = big, max_sum = -big, min_diff = big, max_diff = -big;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)] == 0)
                continue;
            // The whole pixel, not its centre: the edge of the artwork is never cut.
            min_x = std::min<double>(min_x, x);
            max_x = std::max<double>(max_x, x + 1);
            min_y = std::min<double>(min_y, y);
            max_y = std::max<double>(max_y, y + 1);
            // Each diagonal limit takes the pixel corner that reaches furthest: pixel (3,1) spans
            // sums 4 to 6 and differences 1 to 3.
            min_sum = std::min<double>(min_sum, x + y);
            max_sum = std::max<double>(max_sum, x + y + 2);
            min_diff = std::min<double>(min_diff, x - y - 1);
            max_diff = std::max<double>(max_diff, x - y + 1);
        }
    // Still at their starting values, so no pixel showed.
    if (min_x > max_x) return {};
    std::vector<vec2> poly{{min_x, min_y}, {max_x, min_y}, {max_x, max_y}, {min_x, max_y}};
    // clip only keeps what is below a limit, so lower limits go in with their signs turned.
    poly = clip(poly, -1, -1, -min_sum);
    poly = clip(poly, 1, 1, max_sum);
    poly = clip(poly, -1, 1, -min_diff);
    poly = clip(poly, 1, -1, max_diff);
    // Corners the clipping left on a straight edge, or twice over, go.
    std::vector<vec2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        // Measured from the last corner kept, so of two equal corners one survives.
        const vec2 prev = out.empty() ? poly.back() : out.back();
        const vec2 p = poly[i], next = poly[(i + 1) % poly.size()];
        const double cross = (p.x - prev.x) * (next.y - p.y) - (p.y - prev.y) * (next.x - p.x);
        if (std::fabs(cross) > 1e-9) out.push_back(p);
    }
    for (vec2& p : out) p = {p.x / w, p.y / h};
    return out;
}

// The shoelace sum; its sign follows the winding, which fabs drops. An empty outline gives 0.
double outline_area(const std::vector<vec2>& outline) {
    double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) / 2;
}

} // namespace gyre
