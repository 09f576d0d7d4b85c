#include "core/angles.h"
#include "core/numbers.h"
#include "core/random.h"
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace gyre {
namespace {

TEST(numbers, sums_of_decimal_steps_compare_as_decimals) {
    double v = 4;
    for (int i = 0; i < 20; ++i) v += 0.1;
    EXPECT_FALSE(gt(v, 6));
    EXPECT_TRUE(eq(v, 6));
    v += 0.1;
    EXPECT_TRUE(gt(v, 6));
    double a = 1;
    for (int i = 0; i < 50; ++i) a -= 0.02;
    EXPECT_FALSE(lt(a, 0)); // the fiftieth step of a fade-out is not yet below 0
    EXPECT_TRUE(lt(a - 0.02, 0));
    EXPECT_FALSE(lt(1, 1));
    EXPECT_TRUE(lt(0.98, 1));
}

TEST(angles, headings_and_polar_points) {
    struct row {
        vec2 from, to;
        double heading;
    };
    const row rows[] = {
        {{0, 0}, {1, 0}, 0},   {{0, 0}, {0, -1}, 90}, {{0, 0}, {-1, 0}, 180},
        {{0, 0}, {0, 1}, 270}, {{5, 5}, {5, 5}, 0},   {{0, 0}, {1, 1}, 315},
    };
    for (const auto& r : rows) EXPECT_NEAR(heading(r.from, r.to), r.heading, 1e-9);
    // Polar angle 90 lies below the centre; the heading back to the centre is 180 - a.
    const vec2 c{100, 100};
    const vec2 p = polar(c, 1250, 90);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 1350, 1e-9);
    for (double a : {0.0, 37.5, 90.0, 200.0, 725.0, -30.0})
        EXPECT_NEAR(heading(polar(c, 500, a), c), wrap360(180 - a), 1e-9) << a;
}

TEST(angles, our_sine_and_cosine_match_the_library_and_are_exact_on_the_axes) {
    // Against long double sines of the exactly reduced angle, every tenth of a degree over
    // several turns both ways and a few far-out angles.
    const auto near = [](double deg) {
        const long double turn = std::fmod(static_cast<long double>(deg), 360.0L);
        const long double r = turn * 3.14159265358979323846264338327950288L / 180.0L;
        return sin_cos{static_cast<double>(std::sin(r)), static_cast<double>(std::cos(r))};
    };
    std::vector<double> angles{1e6 + 0.5, -3.6e7 - 12.25, 123456789.0};
    for (int k = -7200; k <= 7200; ++k) angles.push_back(k * 0.1 + 0.0137 * (k % 7));
    for (double deg : angles) {
        const sin_cos t = sin_cos_deg(deg), want = near(deg);
        ASSERT_NEAR(t.s, want.s, 3e-16) << deg;
        ASSERT_NEAR(t.c, want.c, 3e-16) << deg;
    }
    // On the axes there is nothing to round: a projectile fired straight up moves straight up.
    struct axis {
        double deg, s, c;
    };
    for (const auto& a : {axis{0, 0, 1}, axis{90, 1, 0}, axis{180, 0, -1}, axis{270, -1, 0},
                          axis{-90, -1, 0}, axis{450, 1, 0}, axis{-720, 0, 1}}) {
        const sin_cos t = sin_cos_deg(a.deg);
        EXPECT_EQ(t.s, a.s) << a.deg;
        EXPECT_EQ(t.c, a.c) << a.deg;
    }
    EXPECT_TRUE(std::isnan(sin_cos_deg(std::nan("")).s));
}

// Angles near and far: whole numbers of turns and their neighbours, where a guess of
// the turns can be one off, and a spread from a thousandth of a degree to billions of turns.
std::vector<double> remainder_cases() {
    std::vector<double> cases{0,        -0.0,      1e-300, -1e-300, 30.2,     359.99999999999994,
                              360,      -360,      -1e-20, -179.5,  540.25,   -540.25,
                              1e17,     -1e17,     720.5,  -720.5,  HUGE_VAL, -HUGE_VAL,
                              720,      -720,      1e15,   -1e15,   9.99e14,  -9.99e14,
                              1.234e-3, -1.234e-3, 5e-324, -5e-324};
    for (const double turns : {1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 1e3, 123456789.0, 1e12, 2.7e12}) {
        for (const double t : {turns, -turns}) {
            const double d = t * 360;
            for (const double v : {d, std::nextafter(d, 0.0), std::nextafter(d, 2 * d), d + 180})
                cases.push_back(v);
        }
    }
    std::uint64_t seed = 12345;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const double unit = static_cast<double>(seed >> 11) * 0x1p-53; // 0 to 1
        cases.push_back((unit - 0.5) * std::pow(10.0, k % 16));
    }
    return cases;
}

TEST(angles, the_remainder_by_a_turn_is_fmods_to_the_bit) {
    for (double deg : remainder_cases()) {
        const double got = turn_remainder(deg), want = std::fmod(deg, 360.0);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << deg;
            continue;
        }
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << deg;
        EXPECT_EQ(got, want) << deg;
    }
    EXPECT_TRUE(std::isnan(turn_remainder(std::nan(""))));
}

TEST(angles, wrapping_lands_in_0_to_360_as_the_remainder_does) {
    // What wrapping means: the remainder by 360, made positive, never 360 itself.
    const auto by_remainder = [](double deg) {
        double r = std::fmod(deg, 360.0);
        if (r < 0) r += 360.0;
        if (r >= 360.0) r = 0.0;
        return r;
    };
    const std::vector<double> cases = remainder_cases();
    for (double deg : cases) {
        const double got = wrap360(deg), want = by_remainder(deg);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << deg;
            continue;
        }
        // The same number to the bit, the sign of a zero included.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << deg;
        EXPECT_EQ(got, want) << deg;
        EXPECT_GE(got, 0) << deg;
        EXPECT_LT(got, 360) << deg;
    }
    EXPECT_TRUE(std::isnan(wrap360(std::nan(""))));
}

TEST(angles, difference_is_the_signed_shortest_turn) {
    struct row {
        double h1, h2, d;
    };
    const row rows[] = {{10, 350, 20}, {350, 10, -20}, {90, 0, 90},
                        {0, 90, -90},  {720, 0, 0},    {-10, 10, -20}};
    for (const auto& r : rows)
        EXPECT_NEAR(angle_difference(r.h1, r.h2), r.d, 1e-9) << r.h1 << " " << r.h2;
}

TEST(random, draws_stay_in_range_and_repeat_with_the_seed) {
    random_engine a, b;
    a.seed(7);
    b.seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int v = a.irandom(3);
        ASSERT_EQ(v, b.irandom(3));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        ++seen[v];
        const double r = a.random_range(0.2, 0.6);
        ASSERT_EQ(r, b.random_range(0.2, 0.6));
        ASSERT_GE(r, 0.2);
        ASSERT_LT(r, 0.6);
    }
    for (int v = 0; v <= 3; ++v) EXPECT_NEAR(seen[v], 1000, 150) << v;
    EXPECT_EQ(a.irandom(0), 0);
}

} // namespace
} // namespace gyre
