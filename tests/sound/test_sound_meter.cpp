// The loudness meter the sound tests measure with, checked against signals of known loudness:
// the figures an EBU R128 meter must give, as an independent meter also gives them.
#include "support/loudness.h"
#include "test_sound_analysis.h"
#include "test_sound_support.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using namespace sound_test;

// Tones and silences one after another.
std::vector<float> sequence(std::initializer_list<std::pair<double, double>> parts) {
    std::vector<float> x;
    for (const auto& [seconds, peak_db] : parts) {
        const auto t = tone("part", 997.0, seconds, std::pow(10.0, peak_db / 20.0));
        x.insert(x.end(), t.samples.begin(), t.samples.end());
    }
    return x;
}

TEST(loudness_meter, weighs_tones_of_every_pitch_as_the_standard_does) {
    struct weighting_case {
        double hz;
        double lufs; // a tone peaking at -20 dBFS
    };
    const weighting_case cases[] = {
        {997, -23.0}, {100, -24.8}, {40, -29.3}, {4000, -19.7}, {10000, -19.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_NEAR(loudness::integrated(tone("t", c.hz, 10.0, 0.1).samples, synth_sample_rate),
                    c.lufs, 0.15);
    }
    // A tone 10 dB up is 10 LU louder.
    EXPECT_NEAR(loudness::integrated(tone("t", 997, 10.0, 0.316228).samples, synth_sample_rate),
                -13.0, 0.1);
}

TEST(loudness_meter, gates_out_the_quiet_and_the_silent) {
    struct gate_case {
        const char* what;
        std::vector<float> signal;
        double lufs;
    };
    const gate_case cases[] = {
        // Quiet parts 13 dB under the loud one fall under the relative gate.
        {"relative gate", sequence({{10, -33}, {60, -20}, {10, -33}}), -23.0},
        // Parts at -76 LUFS fall under the absolute gate.
        {"absolute gate", sequence({{10, -73}, {60, -20}, {10, -73}}), -23.0},
        // Parts 6 dB under count, and pull the loudness down.
        {"both counted", sequence({{30, -26}, {30, -20}}), -25.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(loudness::integrated(c.signal, synth_sample_rate), c.lufs, 0.1);
    }
}

TEST(loudness_meter, finds_the_true_peak_between_the_samples) {
    // A quarter of the rate at 45 degrees: every sample lands at 0.707 of the wave's peak.
    std::vector<float> x(44100);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(0.5 * std::sin(std::numbers::pi / 2 * i + std::numbers::pi / 4));
    EXPECT_NEAR(loudness::db(peak_of(x)), loudness::db(0.5) - 3.01, 0.05);
    EXPECT_NEAR(loudness::true_peak_db(x), loudness::db(0.5), 0.2);
    // A low tone has its peaks on the samples already.
    EXPECT_NEAR(loudness::true_peak_db(tone("t", 100, 1, 0.5).samples), loudness::db(0.5), 0.02);
}

TEST(loudness_meter, counts_the_silent_tenths_of_a_second) {
    const auto x = sequence({{1.0, -20}, {1.0, -200}, {2.0, -50}, {1.0, -70}});
    // The silence and the -70 dBFS tone are under -60 dBFS: two of the five seconds.
    EXPECT_NEAR(loudness::silent_share(x, synth_sample_rate), 0.4, 0.011);
}

} // namespace
} // namespace gyre
