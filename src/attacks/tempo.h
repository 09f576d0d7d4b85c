#pragma once
// The tempo grid the built-in attacks are written on.

namespace gyre::words {

/// The tempo grid: 144 beats a minute, a bar of four beats is 100 steps, so
/// the run's 400-step attack cycle is four bars and the heartbeat one bar.
inline constexpr int beat = 25;
/// A bar, in steps.
inline constexpr int bar = 4 * beat;
/// The k-th eighth note, rounded to a step.
constexpr int eighth(int k) {
    return (k * 25 + 1) / 2;
}

} // namespace gyre::words
