#pragma once
// Small measuring tools for the sound tests: spectra, centroids, onsets.
#include "sound/synth.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace gyre::sound_test {

/// The sound called `name` in `sounds`; throws when there is none.
inline const sound_buffer& find_sound(const std::vector<sound_buffer>& sounds,
                                      std::string_view name) {
    for (const auto& s : sounds)
        if (s.name == name) return s;
    throw std::invalid_argument("no such sound");
}

/// Length in seconds.
inline double seconds_of(const sound_buffer& s) {
    return static_cast<double>(s.samples.size()) / s.sample_rate;
}

/// Largest absolute sample.
inline double peak_of(std::span<const float> x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

/// Root-mean-square level.
inline double rms_of(std::span<const float> x) {
    if (x.empty()) return 0;
    double e = 0;
    for (float v : x) e += static_cast<double>(v) * v;
    return std::sqrt(e / static_cast<double>(x.size()));
}

/// Mean sample value (the DC offset).
inline double mean_of(std::span<const float> x) {
    if (x.empty()) return 0;
    return std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
}

/// In-place radix-2 FFT; the size must be a power of two.
inline void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

/// Frame size of the spectra: 4096 samples, about 11 Hz a bin.
inline constexpr std::size_t frame = 4096;

/// Power spectrum (frame / 2 bins) summed over Hann-windowed half-overlapping frames.
inline std::vector<double> power_spectrum(std::span<const float> x) {
    std::vector<double> power(frame / 2, 0.0);
    std::vector<std::complex<double>> buf(frame);
    for (std::size_t start = 0; start < x.size(); start += frame / 2) {
        for (std::size_t i = 0; i < frame; ++i) {
            const double v = start + i < x.size() ? x[start + i] : 0.0;
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / frame);
            buf[i] = v * w;
        }
        fft(buf);
        for (std::size_t k = 0; k < frame / 2; ++k) power[k] += std::norm(buf[k]);
    }
    return power;
}

/// The frequency of bin k of power_spectrum at `rate`.
inline double bin_hz(std::size_t k, int rate) {
    return static_cast<double>(k) * rate / static_cast<double>(frame);
}

/// The share of the energy between lo_hz and hi_hz.
inline double energy_share(std::span<const float> x, int rate, double lo_hz, double hi_hz) {
    const auto p = power_spectrum(x);
    double in = 0, all = 0;
    for (std::size_t k = 1; k < p.size(); ++k) {
        all += p[k];
        const double f = bin_hz(k, rate);
        if (f >= lo_hz && f < hi_hz) in += p[k];
    }
    return all > 0 ? in / all : 0.0;
}

/// The spectral centroid in Hz: the energy-weighted mean frequency.
inline double centroid_hz(std::span<const float> x, int rate) {
    const auto p = power_spectrum(x);
    double weighted = 0, all = 0;
    for (std::size_t k = 1; k < p.size(); ++k) {
        weighted += p[k] * bin_hz(k, rate);
        all += p[k];
    }
    return all > 0 ? weighted / all : 0.0;
}

/// Energy in semitone-wide bands from 30 Hz to 12 kHz, scaled to unit length: a spectral
/// fingerprint that tells notes and timbres apart.
inline std::vector<double> band_profile(std::span<const float> x, int rate) {
    const auto p = power_spectrum(x);
    std::vector<double> bands(static_cast<std::size_t>(12 * std::log2(12000.0 / 30.0)) + 1, 0);
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double f = bin_hz(k, rate);
        if (f < 30.0 || f >= 12000.0) continue;
        bands[static_cast<std::size_t>(12 * std::log2(f / 30.0))] += p[k];
    }
    // Square roots, so loud low bands do not drown out the colour above them.
    for (auto& b : bands) b = std::sqrt(b);
    const double length =
        std::sqrt(std::inner_product(bands.begin(), bands.end(), bands.begin(), 0.0));
    for (auto& b : bands) b /= length > 0 ? length : 1.0;
    return bands;
}

/// Cosine similarity of two profiles: 1 the same shape, 0 nothing in common.
inline double similarity(const std::vector<double>& a, const std::vector<double>& b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

/// Sample positions where |x| first rises past `threshold` after at least `quiet` samples
/// below it: the starts of separate hits.
inline std::vector<std::size_t> onsets(std::span<const float> x, double threshold,
                                       std::size_t quiet) {
    std::vector<std::size_t> found;
    std::size_t below = quiet;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) >= threshold) {
            if (below >= quiet) found.push_back(i);
            below = 0;
        } else {
            ++below;
        }
    }
    return found;
}

} // namespace gyre::sound_test
