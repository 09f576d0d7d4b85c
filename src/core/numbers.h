#pragma once
// Tolerant comparison of the game's reals: sums of decimal steps (0.1, 0.05,
// 0.02) compare as their decimal values do, so 4 plus twenty additions of 0.1
// is not above 6.
#include <cmath>

namespace gyre {

/// Two reals closer than this count as equal in every gameplay comparison.
inline constexpr double tolerance = 1e-7;

/// a equals b within the tolerance.
inline bool eq(double a, double b) {
    return std::fabs(a - b) < tolerance;
}
/// a is below b by more than the tolerance.
inline bool lt(double a, double b) {
    return a < b && !eq(a, b);
}
/// a is above b by more than the tolerance.
inline bool gt(double a, double b) {
    return a > b && !eq(a, b);
}

} // namespace gyre
