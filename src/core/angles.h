#pragma once
// Polar angles (clockwise on screen, measured from the sphere) and headings
// (counter-clockwise on screen, 0 to the right). Angles are never wrapped.
#include <array>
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

/// Sine and cosine of an angle in degrees, from our own polynomials: exact at every
/// multiple of 90, within a unit or two of the last place elsewhere, the same on every
/// compiler and C library, and quicker than the library's pair.
sin_cos sin_cos_deg(double deg);

/// The remainder of deg by 360 with the sign of deg: std::fmod(deg, 360) to the bit, the
/// sign of a zero included, without the library's long division for any angle of up to
/// billions of turns.
double turn_remainder(double deg);

/// Brings a heading into [0, 360).
double wrap360(double deg);

/// Four angles at a time, for loops over many.
using angle_quad = std::array<double, 4>;

/// The sines and cosines of four angles: each sin_cos_deg's to the bit, worked out side
/// by side in vector registers.
void sin_cos_deg(const angle_quad& deg, angle_quad& s, angle_quad& c);

/// Four headings brought into [0, 360): each wrap360's to the bit.
angle_quad wrap360(const angle_quad& deg);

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
