// The gap between two turned contact shapes, which the survival search measures clearance by.
#include "core/boxes.h"
#include <cmath>
#include <gtest/gtest.h>

namespace gyre {
namespace {

TEST(shape_gap, is_the_distance_between_the_nearest_points_of_the_outlines) {
    const local_rect square{-5, -5, 5, 5};
    const local_rect bar{-20, -2, 20, 2};
    struct row {
        const char* name;
        local_rect a;
        vec2 pa;
        double turn_a;
        // Applied to both axes of the first shape; the second shape is always at scale 1.
        double scale_a;
        local_rect b;
        vec2 pb;
        double turn_b;
        double gap;
    };
    // Distance from the square's centre to a corner, about 7.07. Turned by 45 degrees, the square
    // reaches that far along the axis, so its row expects about 7.93.
    const double diagonal = 5 * std::sqrt(2.0);
    // Corner to corner: centres 13 and 14 apart, less two half-sides of 5, leave 3 and 4, hence 5.
    // The parallel bars lie 12 times root 2 apart across their length, less two half-widths of 2.
    // Turned the other way they would lie end to end and overlap, so that row also fixes the
    // direction of turning.
    const row rows[] = {
        {"side by side", square, {0, 0}, 0, 1, square, {13, 0}, 0, 3},
        {"corner to corner", square, {0, 0}, 0, 1, square, {13, 14}, 0, 5},
        {"overlapping", square, {0, 0}, 0, 1, square, {6, 6}, 0, 0},
        {"edges touching count as a touch", square, {0, 0}, 0, 1, square, {10, 0}, 0, 0},
        {"a turned corner points at an edge",
         square,
         {0, 0},
         45,
         1,
         square,
         {20, 0},
         0,
         20 - 5 - diagonal},
        {"turned and scaled", bar, {0, 0}, 90, 0.5, square, {0, 30}, 0, 30 - 10 - 5},
        {"crossed bars touch", bar, {0, 0}, 45, 1, bar, {0, 0}, -45, 0},
        {"parallel turned bars, their boxes overlapping",
         bar,
         {0, 0},
         45,
         1,
         bar,
         {12, 12},
         45,
         12 * std::sqrt(2.0) - 4},
    };
    for (const row& r : rows) {
        // The gap takes turns prepared by turn_of, while the overlap test below takes plain
        // degrees.
        const double g = shapes_gap(r.a, r.pa, turn_of(r.turn_a), r.scale_a, r.scale_a, r.b, r.pb,
                                    turn_of(r.turn_b), 1, 1);
        // The tolerance covers rounding in the turned rows, but a touch must still come out as
        // exactly 0 for the next check.
        EXPECT_NEAR(g, r.gap, 1e-9) << r.name;
        // 0 exactly when the contact test finds a touch, and the same either way round.
        EXPECT_EQ(g == 0, shapes_overlap(r.a, r.pa, r.turn_a, r.scale_a, r.scale_a, r.b, r.pb,
                                         r.turn_b, 1, 1))
            << r.name;
        EXPECT_NEAR(shapes_gap(r.b, r.pb, turn_of(r.turn_b), 1, 1, r.a, r.pa, turn_of(r.turn_a),
                               r.scale_a, r.scale_a),
                    g, 1e-9)
            << r.name;
    }
}

} // namespace
} // namespace gyre
