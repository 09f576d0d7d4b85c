#pragma once
// The soft ceiling over the whole mix: quiet and single sounds pass untouched, and a pile of
// loud cues bends smoothly towards full scale instead of clipping into a crackle.
#include <cmath>

namespace gyre {

/// Up to this level the mix passes unchanged; every sound is normalised to peak just here.
inline constexpr float limiter_knee = 0.5f;

/// The mix level x carried under full scale: unchanged up to the knee, then a tanh curve
/// that meets full scale only at infinity.
inline float soft_limit(float x) {
    const float a = std::fabs(x);
    if (a <= limiter_knee) return x;
    constexpr float room = 1.0f - limiter_knee;
    const float bent = limiter_knee + room * std::tanh((a - limiter_knee) / room);
    return x < 0 ? -bent : bent;
}

} // namespace gyre
