#include "core/angles.h"
#include <cfloat>
#include <cmath>

// Where the arc tangent is taken at quadruple precision: glibc's own on x86-64, and a long
// double of 113 bits where the C library has one (the web build's, 64-bit Arm's).
#if defined(__x86_64__) && defined(__GLIBC__)
#define GYRE_QUAD_ATAN2 1
#if !__HAVE_FLOAT128 // glibc declares it for GCC, not for every clang
extern "C" __float128 atan2f128(__float128 y, __float128 x) noexcept;
#endif
#elif LDBL_MANT_DIG == 113
#define GYRE_LONG_DOUBLE_IS_QUAD 1
#endif

namespace gyre {

double exact_atan2(double y, double x) {
    // C libraries round atan2 differently in a few calls in ten thousand (glibc's and musl's
    // both), so the game takes it at four times a double's precision and rounds that once,
    // the same on every machine and in the browser.
#if GYRE_QUAD_ATAN2
    return static_cast<double>(atan2f128(static_cast<__float128>(y), static_cast<__float128>(x)));
#elif GYRE_LONG_DOUBLE_IS_QUAD
    return static_cast<double>(
        std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
#else
    return std::atan2(y, x);
#endif
}

double heading(vec2 p, vec2 q) {
    const double dx = q.x - p.x;
    const double dy = p.y - q.y;
    if (dx == 0 && dy == 0) return 0.0;
    return wrap360(exact_atan2(dy, dx) * (180.0 / pi));
}

vec2 polar(vec2 c, double r, double a) {
    const sin_cos t = sin_cos_deg(a);
    return {c.x + r * t.c, c.y + r * t.s};
}

double angle_difference(double h1, double h2) {
    double d = turn_remainder(h1 - h2);
    // Headings 10 and 350 differ by -340, which becomes 20.
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

} // namespace gyre
