#pragma once
// Colours of the palette and the flash blend toward white.
#include <cstdint>

namespace gyre {

/// A colour with channels 0 to 255, held as reals so blends stay exact.
struct colour {
    double r = 255;
    double g = 255;
    double b = 255;
    bool operator==(const colour&) const = default;
};

/// Palette slots by role: every palette has one colour of each.
enum slot : int {
    slot_background = 0,
    slot_marker = 1,
    slot_sphere = 2,
    slot_hexagon = 3,
    slot_projectile = 4
};

/// Pure white, the colour of a full flash.
inline constexpr colour white{255, 255, 255};
/// Pure black.
inline constexpr colour black{0, 0, 0};

/// (1 - t) * c1 + t * c2 per channel.
inline colour blend(colour c1, colour c2, double t) {
    return {(1 - t) * c1.r + t * c2.r, (1 - t) * c1.g + t * c2.g, (1 - t) * c1.b + t * c2.b};
}

/// A channel rounded to a byte, clamped to 0..255.
inline std::uint8_t channel_byte(double v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

} // namespace gyre
