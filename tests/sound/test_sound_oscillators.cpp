// The saw and square oscillators against the textbook forms they compute faster: STK's own
// band-limited saw and square, sine for sine.
#include "sound/synth_oscillators.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stk/BlitSaw.h>
#include <stk/BlitSquare.h>

namespace gyre::synth_parts {
namespace {

struct oscillator_case {
    double hz;       // the starting pitch
    double glide;    // the pitch at the end, as a multiple of the start (1: steady)
    double phase;    // where in its cycle the square starts, 0 to 1
    int samples = 0; // how long it runs
};

// The pitch `along` (0 to 1) of the way through a glide, as the growls and the screech sweep.
double pitch(const oscillator_case& c, double along) {
    return c.hz * std::pow(c.glide, along);
}

// Runs ours and the reference side by side, retuning both every 32 samples like the voices
// do; the largest difference between their samples.
template <class ours, class reference>
double largest_difference(const oscillator_case& c, ours& a, reference& b) {
    double worst = 0;
    for (int i = 0; i < c.samples; ++i) {
        if (c.glide != 1 && i % 32 == 0) {
            const double f = pitch(c, static_cast<double>(i) / c.samples);
            a.setFrequency(f);
            b.setFrequency(f);
        }
        worst = std::max(worst, std::abs(a.tick() - b.tick()));
    }
    return worst;
}

// Within a nanoradian of a pulse's peak the reference's sin(m x phase) has lost most of its
// digits, where ours takes the exact limit m / p instead; pitches that divide the sample rate
// evenly (55 Hz: 11 cycles in 8820 samples) and square phases of 0 or 0.5 land exactly on
// peaks, so these pitches and phases keep clear of them.
const oscillator_case cases[] = {
    {61.7, 1, 0, 44100},           {233.08, 1, 0.37, 44100}, {987.77, 1, 0.71, 44100},
    {4186.01, 1, 0.23, 44100},     {41.2, 0.25, 0.1, 88200}, {650.3, 5.2, 0.6, 114660},
    {3401.7, 1.0 / 3, 0.9, 44100},
};

// The phasors drift by rounding between resyncs; far below a 16-bit step (3e-5) at any pitch.
constexpr double tolerance = 1e-6;

TEST(oscillators, the_saw_follows_the_band_limited_saw_at_every_pitch_and_through_glides) {
    stk::Stk::setSampleRate(synth_sample_rate);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, glide x" << c.glide);
        fast_saw ours(c.hz);
        stk::BlitSaw reference(c.hz);
        EXPECT_LT(largest_difference(c, ours, reference), tolerance);
    }
}

TEST(oscillators, the_square_follows_the_band_limited_square_from_any_phase_and_through_glides) {
    stk::Stk::setSampleRate(synth_sample_rate);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.hz << " Hz, glide x" << c.glide << ", phase " << c.phase);
        fast_square ours(c.hz);
        stk::BlitSquare reference(c.hz);
        ours.set_phase(c.phase);
        // The reference counts phase in half cycles.
        reference.setPhase(2.0 * c.phase);
        EXPECT_LT(largest_difference(c, ours, reference), tolerance);
    }
}

TEST(oscillators, a_saw_started_part_way_is_the_same_saw_shifted) {
    // From a quarter of its cycle, a 441 Hz saw (100 samples a cycle) is the saw from the start
    // 25 samples on, once the integrator has forgotten where each began.
    const double hz = 441.0;
    fast_saw from_start(hz), shifted(hz);
    shifted.set_phase(0.25);
    for (int i = 0; i < 25; ++i) from_start.tick();
    double worst = 0;
    for (int i = 0; i < 4000; ++i) {
        const double a = from_start.tick(), b = shifted.tick();
        if (i >= 3000) worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LT(worst, 1e-4);
}

} // namespace
} // namespace gyre::synth_parts
