#pragma once
// Polar angles (clockwise on screen, measured from the sphere) and headings
// (counter-clockwise on screen, 0 to the right). Angles are never wrapped. The sine and
// cosine and the wraps are defined here, so that the step of every projectile inlines them.
#include <cmath>

namespace gyre {

/// pi, for degree conversions.
inline constexpr double pi = 3.14159265358979323846;

/// A point of the play field, y growing downward.
struct vec2 {
    double x = 0;
    double y = 0;
};

/// Degrees to radians.
inline double rad(double deg) {
    return deg * (pi / 180.0);
}

/// The sine and cosine of one angle.
struct sin_cos {
    double s = 0; ///< the sine
    double c = 1; ///< the cosine
};

namespace detail {

// Taylor coefficients of sine (odd powers 1 to 17) and cosine (even powers 0 to 16):
// within pi/4 of 0 the first term left out is below 1e-18.
constexpr double sine_terms[] = {1.0,
                                 -1.0 / 6,
                                 1.0 / 120,
                                 -1.0 / 5040,
                                 1.0 / 362880,
                                 -1.0 / 39916800,
                                 1.0 / 6227020800,
                                 -1.0 / 1307674368000,
                                 1.0 / 355687428096000};
constexpr double cosine_terms[] = {1.0,
                                   -1.0 / 2,
                                   1.0 / 24,
                                   -1.0 / 720,
                                   1.0 / 40320,
                                   -1.0 / 3628800,
                                   1.0 / 479001600,
                                   -1.0 / 87178291200,
                                   1.0 / 20922789888000};

// The sum of terms[k] * x2^k, by Estrin's scheme: pairs, then pairs of pairs. Positions
// and contacts rely on its results to the bit, so its operations and their order stay.
inline double series(const double (&t)[9], double x2) {
    const double x4 = x2 * x2, x8 = x4 * x4;
    const double p01 = t[0] + t[1] * x2, p23 = t[2] + t[3] * x2;
    const double p45 = t[4] + t[5] * x2, p67 = t[6] + t[7] * x2;
    return (p01 + p23 * x4) + (p45 + p67 * x4) * x8 + t[8] * (x8 * x8);
}

} // namespace detail

/// Sine and cosine of an angle in degrees, from our own polynomials: exact at every
/// multiple of 90, within a unit or two of the last place elsewhere, the same on every
/// compiler and C library, and quicker than the library's pair.
inline sin_cos sin_cos_deg(double deg) {
    if (!std::isfinite(deg)) return {std::nan(""), std::nan("")};
    // Quarter turns come off exactly in degrees; what is left lies within 45 degrees of 0.
    // Rounded to the nearest whole quarter by a plain conversion, which every x86-64 does in
    // one instruction. Past 2^62 quarters every double is a whole number of full turns.
    const double q90 = deg * (1.0 / 90.0);
    const bool far_out = !(std::fabs(q90) < 4.0e18);
    const long long quarters = far_out ? 0 : static_cast<long long>(q90 + (q90 < 0 ? -0.5 : 0.5));
    const double x = far_out ? 0.0 : rad(deg - 90.0 * static_cast<double>(quarters));
    const double x2 = x * x;
    const double sn = x * detail::series(detail::sine_terms, x2);
    const double cs = detail::series(detail::cosine_terms, x2);
    // Which quarter turn: two's complement keeps the count right below zero too.
    const int quarter = static_cast<int>(quarters & 3);
    switch (quarter) {
    case 1:
        return {cs, -sn};
    case 2:
        return {-sn, -cs};
    case 3:
        return {-cs, sn};
    default:
        return {sn, cs};
    }
}

/// The remainder of deg by 360 with the sign of deg: std::fmod(deg, 360) to the bit, the
/// sign of a zero included, without the library's long division for any angle of up to
/// billions of turns.
inline double turn_remainder(double deg) {
    // Below the limit the whole turns are guessed by a multiplication, and taken off
    // exactly: every multiple of 360 this size is a double, and so is every difference
    // between deg and one of them no larger than deg. The double nearest 1/360 lies above
    // it, so the guess is never short, but it can be one turn over: then that turn goes
    // back, again exactly.
    constexpr double limit = 1.0e15;
    if (!(std::fabs(deg) < limit)) return std::fmod(deg, 360.0);
    const double turns = std::trunc(deg * (1.0 / 360.0));
    double r = deg - turns * 360.0;
    if (deg > 0 && r < 0) r += 360.0;
    if (deg < 0 && r > 0) r -= 360.0;
    return r == 0 ? std::copysign(0.0, deg) : r;
}

/// Brings a heading into [0, 360).
inline double wrap360(double deg) {
    // Within a turn either way fmod would give the angle itself, exactly: skip it.
    if (deg >= 0 && deg < 360.0) return deg;
    double r = deg < 0 && deg > -360.0 ? deg : turn_remainder(deg);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0; // fmod of a tiny negative can round up to 360
    return r;
}

/// The arc tangent of y/x in radians, in the quadrant of (x, y), rounded to the nearest
/// double: the same on every machine and C library, the web build's too.
double exact_atan2(double y, double x);

/// Heading from p to q in [0, 360); the heading from a point to itself is 0.
double heading(vec2 p, vec2 q);

/// The point at polar angle a and distance r from centre c.
vec2 polar(vec2 c, double r, double a);

/// Signed shortest turn from heading h2 to heading h1, positive counter-clockwise.
double angle_difference(double h1, double h2);

/// The step of straight motion at speed v along a heading whose sine and cosine are t.
inline vec2 motion_step(const sin_cos& t, double v) {
    return {v * t.c, -v * t.s};
}
/// The step of straight motion at heading h and speed v.
inline vec2 motion_step(double h, double v) {
    return motion_step(sin_cos_deg(h), v);
}
} // namespace gyre
