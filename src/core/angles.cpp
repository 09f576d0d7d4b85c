#include "core/angles.h"

namespace gyre {

double exact_atan2(double y, double x) {
#ifdef __EMSCRIPTEN__
    // The web build's C library is quick and within an ulp; the desktop's rounds correctly.
    // Its long double, with more than twice the bits, rounds to the same double.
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
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

} // namespace gyre
