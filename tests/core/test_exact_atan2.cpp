// The web build takes its arc tangents from a long double twice as precise as a double and
// rounds them; that gives the desktop's doubles only while the desktop's C library rounds
// atan2 correctly. This holds it to that, on headings as the game takes them and on doubles
// of every size, against glibc's quadruple precision.
#include "core/angles.h"
#include "core/random.h"
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__)
#define GYRE_HAVE_FLOAT128 1
#else
#define GYRE_HAVE_FLOAT128 0
#endif

TEST(exact_atan2, the_desktop_library_rounds_as_four_times_the_precision_does) {
#if GYRE_HAVE_FLOAT128
    gyre::random_engine draw;
    draw.seed(11);
    int differ = 0;
    const auto check = [&](double y, double x) {
        const double wide = static_cast<double>(atan2f128(y, x));
        const double got = gyre::exact_atan2(y, x);
        if (std::bit_cast<std::uint64_t>(wide) != std::bit_cast<std::uint64_t>(got)) {
            if (++differ < 5) ADD_FAILURE() << "atan2(" << y << ", " << x << ")";
        }
    };
    for (int i = 0; i < 1'000'000; ++i) {
        // From a point of the field to another: differences of a few thousand pixels.
        check(draw.random(6000) - 3000, draw.random(6000) - 3000);
        // Any two finite doubles.
        const double y = std::bit_cast<double>(draw.next());
        const double x = std::bit_cast<double>(draw.next());
        if (std::isfinite(y) && std::isfinite(x)) check(y, x);
    }
    for (double y : {0.0, -0.0, 1.0, -1.0})
        for (double x : {0.0, -0.0, 1.0, -1.0}) check(y, x);
    EXPECT_EQ(differ, 0);
#else
    GTEST_SKIP() << "no quadruple precision to hold it to with this compiler";
#endif
}
