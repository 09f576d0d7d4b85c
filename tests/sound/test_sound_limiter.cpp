// The ceiling over the mix: quiet passes untouched, piles are held at the ceiling, the peaks
// between the samples included, and the mix comes back up after them.
#include "sound/mix.h"
#include "support/loudness.h"
#include "test_sound_analysis.h"
#include "test_sound_support.h"
#include <gtest/gtest.h>
#include <numbers>

namespace gyre {
namespace {

using namespace sound_test;

std::vector<float> limited(const std::vector<float>& x) {
    peak_limiter limit;
    std::vector<float> out;
    for (float v : x) out.push_back(limit.tick(v));
    // What is still inside the look-ahead comes out with silence after it.
    for (std::size_t i = 0; i < peak_limiter::lookahead; ++i) out.push_back(limit.tick(0.0f));
    out.erase(out.begin(), out.begin() + peak_limiter::lookahead);
    return out;
}

TEST(peak_limiter, passes_what_stays_under_the_ceiling_untouched_only_late) {
    const std::vector<std::vector<float>> signals{
        std::vector<float>(2000, 0.0f),
        tone("low", 80, 0.5, 0.6).samples,
        tone("high", 9000, 0.5, 0.55).samples,
    };
    for (const auto& x : signals) {
        const auto y = limited(x);
        ASSERT_EQ(y.size(), x.size());
        EXPECT_TRUE(y == x);
    }
}

// A sine of `hz` at `level` starting `phase` radians into its cycle, one second long.
std::vector<float> sine(double hz, double level, double phase) {
    std::vector<float> x(synth_sample_rate);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(
            level * std::sin(2.0 * std::numbers::pi * hz * i / synth_sample_rate + phase));
    return x;
}

TEST(peak_limiter, holds_piles_at_the_ceiling_peaks_between_samples_included) {
    struct pile {
        double hz, level, phase;
    };
    // A quarter of the rate at 45 degrees puts every sample at 0.707 of the wave's peak: the
    // samples stay under the ceiling while the wave between them goes far over it.
    const pile piles[] = {{60, 0.9, 0},
                          {60, 1.5, 0},
                          {60, 8.0, 0},
                          {3000, 1.2, 0},
                          {11025, 1.0, 0},
                          {14000, 2.0, 0},
                          {11025, 1.15, std::numbers::pi / 4},
                          {9000, 0.95, 1.0}};
    for (const auto& p : piles) {
        SCOPED_TRACE(testing::Message() << p.hz << " Hz at " << p.level);
        const auto y = limited(sine(p.hz, p.level, p.phase));
        EXPECT_LE(peak_of(y), mix_ceiling);
        EXPECT_LT(loudness::true_peak_db(y), -1.0);
        // Held at the ceiling, not crushed under it: after the first beat the level stays up.
        const auto settled = std::span<const float>(y).subspan(22050, 11025);
        EXPECT_GT(loudness::true_peak_db(settled), loudness::db(mix_ceiling) - 1.0);
        // Both halves of the wave are turned down alike.
        const auto neg = limited(sine(p.hz, -p.level, p.phase));
        for (std::size_t i = 0; i < y.size(); i += 97) ASSERT_FLOAT_EQ(neg[i], -y[i]);
    }
}

TEST(peak_limiter, a_louder_mix_never_comes_out_quieter) {
    double previous = 0;
    for (double level = 0.2; level < 6.0; level *= 1.15) {
        SCOPED_TRACE(level);
        const auto y = limited(tone("t", 200, 0.3, level).samples);
        const double out = peak_of(std::span<const float>(y).subspan(6615));
        EXPECT_GE(out, previous - 1e-4);
        previous = out;
    }
}

TEST(peak_limiter, turns_down_just_ahead_of_a_hit_and_comes_back_after_it) {
    // A quiet tone with a loud hit of 5 ms at 0.5 s.
    auto x = tone("bed", 150, 1.5, 0.3).samples;
    const std::size_t hit = 22050, length = 220;
    for (std::size_t i = hit; i < hit + length; ++i) x[i] *= 5.0f;
    const auto y = limited(x);
    // Untouched until the look-ahead reaches the hit...
    for (std::size_t i = 0; i + peak_limiter::lookahead < hit; ++i) ASSERT_EQ(y[i], x[i]) << i;
    EXPECT_LE(peak_of(std::span<const float>(y).subspan(hit, length)), mix_ceiling);
    // ...and a third of a second later back to within a hundredth of the input.
    for (std::size_t i = hit + 14700; i < y.size(); ++i) ASSERT_NEAR(y[i], x[i], 0.01 * 0.3) << i;
}

} // namespace
} // namespace gyre
