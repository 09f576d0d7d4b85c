#pragma once
// A loudness meter after EBU R128 (ITU-R BS.1770-4) for mono signals: K-weighting, the gated
// integrated loudness, a 4x oversampled true peak, and the short-window measures the sound
// tests use on single sounds and on silence.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace gyre::loudness {

/// Loudness of a block of mean square z, in LUFS (mono: the one channel has weight 1).
inline double lufs_of_power(double z) {
    return z > 0 ? -0.691 + 10.0 * std::log10(z) : -std::numeric_limits<double>::infinity();
}

/// A level as a linear amplitude in dBFS.
inline double db(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

/// One direct-form biquad section.
struct biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    /// Filters one sample (transposed direct form II).
    double tick(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/// The K-weighting of BS.1770 at `rate`: the head's high shelf, then the low-cut. The
/// coefficients come from the analogue prototypes, so any rate is measured alike.
inline std::vector<double> k_weighted(std::span<const float> x, int rate) {
    const double fs = rate;
    // Stage 1: the shelf of +4 dB above about 1.7 kHz.
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q1 = 0.7071752369554196;
    const double k1 = std::tan(std::numbers::pi * f0 / fs);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k1 / q1 + k1 * k1;
    biquad shelf{(vh + vb * k1 / q1 + k1 * k1) / a0, 2.0 * (k1 * k1 - vh) / a0,
                 (vh - vb * k1 / q1 + k1 * k1) / a0, 2.0 * (k1 * k1 - 1.0) / a0,
                 (1.0 - k1 / q1 + k1 * k1) / a0};
    // Stage 2: the second-order high-pass at about 38 Hz.
    const double f1 = 38.13547087602444, q2 = 0.5003270373238773;
    const double k2 = std::tan(std::numbers::pi * f1 / fs);
    const double d = 1.0 + k2 / q2 + k2 * k2;
    biquad low_cut{1.0, -2.0, 1.0, 2.0 * (k2 * k2 - 1.0) / d, (1.0 - k2 / q2 + k2 * k2) / d};
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = low_cut.tick(shelf.tick(x[i]));
    return y;
}

/// Mean squares of the K-weighted signal over windows of `window` samples every `hop`;
/// only whole windows count.
inline std::vector<double> block_powers(const std::vector<double>& y, std::size_t window,
                                        std::size_t hop) {
    std::vector<double> powers;
    if (y.size() < window || window == 0 || hop == 0) return powers;
    // Running sums over hops, so a long run is measured in one pass.
    std::vector<double> hop_sums;
    for (std::size_t at = 0; at + hop <= y.size(); at += hop) {
        double s = 0;
        for (std::size_t i = at; i < at + hop; ++i) s += y[i] * y[i];
        hop_sums.push_back(s);
    }
    const std::size_t per_window = window / hop;
    for (std::size_t j = 0; j + per_window <= hop_sums.size(); ++j) {
        double s = 0;
        for (std::size_t k = j; k < j + per_window; ++k) s += hop_sums[k];
        powers.push_back(s / static_cast<double>(per_window * hop));
    }
    return powers;
}

/// The integrated loudness of EBU R128 in LUFS: 400 ms blocks every 100 ms, the absolute
/// gate at -70 LUFS and the relative gate 10 LU under the loudness of the blocks it passed.
inline double integrated(std::span<const float> x, int rate) {
    const auto y = k_weighted(x, rate);
    const auto hop = static_cast<std::size_t>(rate / 10);
    const auto powers = block_powers(y, 4 * hop, hop);
    const auto mean_above = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double z : powers)
            if (lufs_of_power(z) > gate) {
                sum += z;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = mean_above(-70.0);
    if (absolute <= 0) return -std::numeric_limits<double>::infinity();
    return lufs_of_power(mean_above(lufs_of_power(absolute) - 10.0));
}

/// The loudness of a single sound over its active part, in LUFS: K-weighted 50 ms windows
/// every 10 ms, keeping those within 20 dB of the loudest, so the quiet tail that every
/// sound fades into does not count against it.
inline double active(std::span<const float> x, int rate) {
    const auto y = k_weighted(x, rate);
    const auto hop = static_cast<std::size_t>(rate / 100);
    const auto powers = block_powers(y, 5 * hop, hop);
    if (powers.empty()) return -std::numeric_limits<double>::infinity();
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    std::size_t n = 0;
    for (double z : powers)
        if (z >= loudest * 0.01) {
            sum += z;
            ++n;
        }
    return lufs_of_power(sum / static_cast<double>(n));
}

/// The true peak in dBTP: the largest magnitude of the signal oversampled four times by a
/// windowed-sinc interpolator, so peaks between the samples are found as well.
inline double true_peak_db(std::span<const float> x) {
    constexpr int factor = 4;
    constexpr int taps_per_phase = 24; // 12 samples each side of the point
    constexpr int half = taps_per_phase / 2;
    // phase_taps[p][k] weighs sample (i - half + 1 + k) for the point i + p / 4.
    double phase_taps[factor][taps_per_phase];
    for (int p = 0; p < factor; ++p) {
        double sum = 0;
        for (int k = 0; k < taps_per_phase; ++k) {
            const double t = static_cast<double>(k - half + 1) - static_cast<double>(p) / factor;
            const double sinc =
                t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            // Blackman window over the filter's span.
            const double u = (t + half) / (2.0 * half);
            const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * u) +
                             0.08 * std::cos(4 * std::numbers::pi * u);
            phase_taps[p][k] = sinc * w;
            sum += phase_taps[p][k];
        }
        for (double& t : phase_taps[p]) t /= sum;
    }
    const auto n = static_cast<std::ptrdiff_t>(x.size());
    double peak = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        peak = std::max(peak, static_cast<double>(std::abs(x[static_cast<std::size_t>(i)])));
        for (int p = 1; p < factor; ++p) {
            double v = 0;
            for (int k = 0; k < taps_per_phase; ++k) {
                const std::ptrdiff_t j = i - half + 1 + k;
                if (j >= 0 && j < n) v += phase_taps[p][k] * x[static_cast<std::size_t>(j)];
            }
            peak = std::max(peak, std::abs(v));
        }
    }
    return db(peak);
}

/// The share of the whole windows of `window_s` seconds whose RMS level lies below `floor_db`
/// dBFS: how much of a stretch of sound is, in effect, silence.
inline double silent_share(std::span<const float> x, int rate, double window_s = 0.1,
                           double floor_db = -60.0) {
    const auto window = static_cast<std::size_t>(window_s * rate);
    std::size_t silent = 0, all = 0;
    for (std::size_t at = 0; window > 0 && at + window <= x.size(); at += window) {
        double e = 0;
        for (std::size_t i = at; i < at + window; ++i) e += static_cast<double>(x[i]) * x[i];
        ++all;
        if (db(std::sqrt(e / static_cast<double>(window))) < floor_db) ++silent;
    }
    return all ? static_cast<double>(silent) / static_cast<double>(all) : 0.0;
}

} // namespace gyre::loudness
