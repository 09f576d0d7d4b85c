#include "core/angles.h"

namespace gyre {

double wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0; // fmod of a tiny negative can round up to 360
    return r;
}

double heading(vec2 p, vec2 q) {
    const double dx = q.x - p.x;
    const double dy = p.y - q.y;
    if (dx == 0 && dy == 0) return 0.0;
    return wrap360(std::atan2(dy, dx) * (180.0 / pi));
}

vec2 polar(vec2 c, double r, double a) {
    return {c.x + r * std::cos(rad(a)), c.y + r * std::sin(rad(a))};
}

double angle_difference(double h1, double h2) {
    double d = std::fmod(h1 - h2, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

} // namespace gyre
