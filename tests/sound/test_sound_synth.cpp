// The twelve synthesised sounds: shape, level and the character each role asks for.
#include "core/sounds.h"
#include "sound/synth.h"
#include "support/loudness.h"
#include "test_sound_analysis.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace gyre {
namespace {

using namespace sound_test;

// The suite's shared state is the static `sounds_`. GoogleTest builds a new fixture object for
// each test, so only a static member lets one synthesis serve them all. SetUpTestSuite fills it
// before the first test, and `get` and `part` hand out views into it that stay valid until
// TearDownTestSuite clears it. A test that changed a sample would change what the later tests
// measure.
class synthesised : public testing::Test {
  protected:
    // Synthesised once for the whole suite: every test only reads them.
    static void SetUpTestSuite() { sounds_ = synthesise_sounds(); }
    static void TearDownTestSuite() { sounds_.clear(); }
    static const sound_buffer& get(std::string_view name) { return find_sound(sounds_, name); }
    // `from` and `to` are fractions of the sound's length, not seconds: on 1000 samples, 0.0 to
    // 0.2 gives samples 0 to 199. They must satisfy 0 <= from <= to <= 1, since b - a is unsigned
    // and would wrap to a huge count if they were swapped.
    static std::span<const float> part(std::string_view name, double from, double to) {
        const auto& s = get(name).samples;
        const auto a = static_cast<std::size_t>(from * static_cast<double>(s.size()));
        const auto b = static_cast<std::size_t>(to * static_cast<double>(s.size()));
        return std::span<const float>(s).subspan(a, b - a);
    }
    static inline std::vector<sound_buffer> sounds_;
};

TEST_F(synthesised, gives_the_twelve_sounds_in_the_order_of_their_names) {
    // Has to stop the test on a mismatch, because the loop indexes `sounds_` by positions in
    // `sound_names`.
    ASSERT_EQ(sounds_.size(), sound_names.size());
    for (std::size_t i = 0; i < sound_names.size(); ++i) {
        EXPECT_EQ(sounds_[i].name, sound_names[i]);
        EXPECT_EQ(sounds_[i].sample_rate, synth_sample_rate);
    }
}

// The shortest and longest length allowed, in seconds, both ends included.
struct length_case {
    std::string_view name;
    double min_s, max_s;
};

TEST_F(synthesised, each_sound_lasts_as_long_as_its_role_needs) {
    const length_case cases[] = {
        {"kick", 0.3, 0.5},
        {"snare", 0.25, 0.4},
        {"dubstep_growl_short", 0.2, 0.4},
        {"dubstep_growl_1", 0.8, 1.6},
        {"dubstep_growl_3", 0.8, 1.6},
        {"dubstep_growl_4", 0.8, 1.6},
        {"dubstep_growl_5", 0.8, 1.6},
        {"long_screech_2", 2.0, 3.0},
        {"machine_hydraulics", 1.0, 1.5},
        {"drop_stab_1", 0.6, 1.0},
        {"drop_stab_2", 0.6, 1.0},
        {"muffled_bass_1", 0.3, 0.8},
    };
    // Ties the table to the list of names: a sound added there without a row here fails at this
    // line rather than going unmeasured.
    ASSERT_EQ(std::size(cases), sound_names.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_GE(seconds_of(get(c.name)), c.min_s);
        EXPECT_LE(seconds_of(get(c.name)), c.max_s);
    }
}

TEST_F(synthesised, every_sound_is_clean_audible_and_peaks_well_under_full_scale) {
    for (const auto& s : sounds_) {
        SCOPED_TRACE(s.name);
        // Also guards the reads below: front() and back() need a sample, and last(edge) needs at
        // least 44.
        ASSERT_GT(s.samples.size(), 100u);
        // Normalised, then trimmed by at most a few dB for loudness: room left for the mix.
        EXPECT_GT(peak_of(s.samples), 0.5 * sound_peak);
        // Together the two bounds let a peak sit between about 6 dB under `sound_peak` and 3.5 dB
        // over it.
        EXPECT_LT(peak_of(s.samples), 1.5 * sound_peak);
        EXPECT_GT(rms_of(s.samples), 0.02) << "nearly silent";
        EXPECT_LT(std::abs(mean_of(s.samples)), 1e-3) << "DC offset";
        // No click: the first and last samples rest at zero, the edges rise and fall gently.
        EXPECT_LT(std::abs(s.samples.front()), 1e-3);
        EXPECT_LT(std::abs(s.samples.back()), 1e-3);
        const std::size_t edge = 44; // 1 ms
        EXPECT_LT(peak_of(std::span<const float>(s.samples).last(edge)), 0.05);
        // Flat tops mean hard clipping: a clean peak is touched by only a few samples.
        const double peak = peak_of(s.samples);
        std::size_t at_peak = 0;
        // The comparison is evaluated first and adds 1 or 0. With a peak of 0.8 it counts samples
        // beyond 0.796. The limit leaves room for low notes: a single crest of a 60 Hz sine stays
        // that close to its top for about 23 samples at 44100 Hz.
        for (float v : s.samples) at_peak += std::abs(v) > 0.995 * peak;
        EXPECT_LT(at_peak, 40u);
    }
}

// Bounding the gap between the two extremes bounds it for every pair. Levels of -12, -15 and -11
// LUFS give a gap of exactly 4, which still passes.
TEST_F(synthesised, the_twelve_sounds_are_within_4_db_of_each_other_over_their_active_part) {
    double quietest = 0, loudest = -100;
    std::string quiet_one, loud_one;
    for (const auto& s : sounds_) {
        const double lufs = loudness::active(s.samples, s.sample_rate);
        // The empty name makes the first sound count whatever its level, so the starting value of
        // 0 never has to be above the real levels.
        if (lufs < quietest || quiet_one.empty()) {
            quietest = lufs;
            quiet_one = s.name;
        }
        if (lufs > loudest) {
            loudest = lufs;
            loud_one = s.name;
        }
    }
    EXPECT_LE(loudest - quietest, 4.0)
        << loud_one << " at " << loudest << " LUFS, " << quiet_one << " at " << quietest << " LUFS";
}

// Compares exactly, with no tolerance, against the set made in SetUpTestSuite. Any noise source or
// oscillator state carried over from one call to the next would fail here.
TEST_F(synthesised, every_call_gives_the_same_samples) {
    const auto again = synthesise_sounds();
    ASSERT_EQ(again.size(), sounds_.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(again[i].name);
        EXPECT_TRUE(again[i].samples == sounds_[i].samples);
    }
}

// A band in Hz and the least fraction of the sound's energy, 0 to 1, that has to lie in it. An
// upper edge of 22050 is half of 44100, the highest frequency the samples can hold.
struct band_case {
    std::string_view name;
    double lo_hz, hi_hz;
    double min_share;
};

TEST_F(synthesised, drums_and_thumps_put_their_energy_where_the_ear_expects) {
    const band_case cases[] = {
        {"kick", 0, 200, 0.6},
        {"muffled_bass_1", 0, 200, 0.8},
        {"snare", 2000, 22050, 0.55},
        {"long_screech_2", 1000, 22050, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_GE(energy_share(get(c.name).samples, synth_sample_rate, c.lo_hz, c.hi_hz),
                  c.min_share);
    }
}

TEST_F(synthesised, the_kick_falls_in_pitch_and_the_heartbeat_is_softer_than_the_kick) {
    // The first 20 ms sit higher than what follows: the pitch drop that makes it punch.
    const auto& kick = get("kick");
    const auto head = std::span<const float>(kick.samples).first(882);
    // Covers 0.1 s to 0.3 s, so the kick needs at least 4410 + 8820 = 13230 samples. That is
    // exactly the 0.3 s minimum in the length test; lowering that minimum means shortening this
    // span too, as subspan does not check its range.
    const auto tail = std::span<const float>(kick.samples).subspan(4410, 8820);
    EXPECT_GT(centroid_hz(head, synth_sample_rate), 1.3 * centroid_hz(tail, synth_sample_rate));

    // Softer: the heartbeat takes longer to reach its peak than the kick does.
    auto rise_time = [](const sound_buffer& s) {
        // Returns the index of the first sample to reach 80% of the peak, in either direction.
        // Measuring against each sound's own peak keeps a difference in level from passing as a
        // difference in attack.
        const auto& x = s.samples;
        const double peak = peak_of(x);
        std::size_t i = 0;
        while (i < x.size() && std::abs(x[i]) < 0.8 * peak) ++i;
        return i;
    };
    // If the kick gets there at sample 200, the heartbeat has to take more than 400.
    EXPECT_GT(rise_time(get("muffled_bass_1")), 2 * rise_time(kick));
}

TEST_F(synthesised, the_snare_has_a_tonal_body_under_its_noise) {
    // Some energy in the shell's band, but far less than in the wires above.
    const double body = energy_share(get("snare").samples, synth_sample_rate, 150, 400);
    EXPECT_GT(body, 0.02);
    // The upper bound keeps the body from taking over, just as the lower one keeps it from
    // vanishing.
    EXPECT_LT(body, 0.35);
}

TEST_F(synthesised, the_screech_is_high_and_rises) {
    const double first = centroid_hz(part("long_screech_2", 0.0, 1.0 / 3), synth_sample_rate);
    const double last = centroid_hz(part("long_screech_2", 2.0 / 3, 1.0), synth_sample_rate);
    EXPECT_GT(first, 1500.0);
    // Relative to the opening third, so the rise is tested whatever the starting pitch: a first
    // centroid of 1600 Hz asks for more than 2240 Hz at the end.
    EXPECT_GT(last, 1.4 * first);
}

TEST_F(synthesised, the_growls_are_bass_that_wobbles) {
    for (std::string_view name : {"dubstep_growl_short", "dubstep_growl_1", "dubstep_growl_3",
                                  "dubstep_growl_4", "dubstep_growl_5"}) {
        SCOPED_TRACE(std::string(name));
        const auto& x = get(name).samples;
        EXPECT_GT(energy_share(x, synth_sample_rate, 0, 1000), 0.5) << "not a bass";
        // The wobbling filter moves the brightness: frame centroids swing widely.
        std::vector<double> centroids;
        const std::size_t hop = 1024;
        // Frames lie end to end and leave out 50 ms at either side, so the attack and the release
        // do not count as wobble. The shortest growl the length test allows, 8820 samples, yields
        // frames at 2205, 3229, 4253 and 5277: just the four required below. A sound under 2205
        // samples would make the unsigned subtraction wrap.
        for (std::size_t at = 2205; at + hop <= x.size() - 2205; at += hop)
            centroids.push_back(
                centroid_hz(std::span<const float>(x).subspan(at, hop), synth_sample_rate));
        // Has to be an ASSERT: with no frames, minmax_element returns end iterators, which must
        // not be dereferenced.
        ASSERT_GE(centroids.size(), 4u);
        const auto [lo, hi] = std::minmax_element(centroids.begin(), centroids.end());
        EXPECT_GT(*hi, 1.6 * *lo);
    }
}

TEST_F(synthesised, sounds_of_one_family_differ_from_each_other) {
    // Every pair of the five growls, 4 + 3 + 2 + 1 = 10, and the two stabs. A new growl needs a
    // row against each of the others.
    const std::vector<std::pair<std::string_view, std::string_view>> pairs{
        {"dubstep_growl_short", "dubstep_growl_1"},
        {"dubstep_growl_short", "dubstep_growl_3"},
        {"dubstep_growl_short", "dubstep_growl_4"},
        {"dubstep_growl_short", "dubstep_growl_5"},
        {"dubstep_growl_1", "dubstep_growl_3"},
        {"dubstep_growl_1", "dubstep_growl_4"},
        {"dubstep_growl_1", "dubstep_growl_5"},
        {"dubstep_growl_3", "dubstep_growl_4"},
        {"dubstep_growl_3", "dubstep_growl_5"},
        {"dubstep_growl_4", "dubstep_growl_5"},
        {"drop_stab_1", "drop_stab_2"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " vs " + std::string(b));
        EXPECT_LT(similarity(band_profile(get(a).samples, synth_sample_rate),
                             band_profile(get(b).samples, synth_sample_rate)),
                  0.9);
    }
}

TEST_F(synthesised, the_stabs_hit_then_ring_out) {
    // After the stab's hit the room keeps sounding: near the end it is quieter but not silent.
    for (std::string_view name : {"drop_stab_1", "drop_stab_2"}) {
        SCOPED_TRACE(std::string(name));
        const double hit = rms_of(part(name, 0.0, 0.2));
        // Stops at 85% of the length, ahead of the final stretch where the sound has to sink to
        // zero anyway. The tail must lie between 1% and 50% of the hit's level, roughly 40 to 6 dB
        // below it.
        const double tail = rms_of(part(name, 0.7, 0.85));
        EXPECT_LT(tail, 0.5 * hit);
        EXPECT_GT(tail, 0.01 * hit);
    }
}

// The death comes from a function of its own, so the loops over `sounds_` do not cover it, and the
// checks on repeatability, length, edges and offset are made again here.
TEST_F(synthesised, the_death_is_short_final_and_as_loud_as_the_cues) {
    const auto death = synthesise_death();
    EXPECT_EQ(death.name, "death");
    EXPECT_EQ(death.sample_rate, synth_sample_rate);
    EXPECT_TRUE(synthesise_death().samples == death.samples);
    const double seconds = seconds_of(death);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 2.0);
    const auto& x = death.samples;
    EXPECT_LT(std::abs(x.front()), 1e-3);
    EXPECT_LT(std::abs(x.back()), 1e-3);
    EXPECT_LT(std::abs(mean_of(x)), 1e-3) << "DC offset";
    // It winds down: the last third is far darker than the first, and far quieter.
    const auto third = x.size() / 3;
    // The division rounds down, so any remainder falls in the middle and the two thirds cannot
    // overlap: 100 samples give 33 at each end.
    const auto first = std::span<const float>(x).first(third);
    const auto last = std::span<const float>(x).last(third);
    EXPECT_LT(centroid_hz(last, synth_sample_rate), 0.5 * centroid_hz(first, synth_sample_rate));
    EXPECT_LT(rms_of(last), 0.5 * rms_of(first));
    EXPECT_GT(energy_share(x, synth_sample_rate, 0, 250), 0.5) << "not the bass of the music";
    // Heard over the bed as plainly as any cue.
    for (const auto& s : sounds_) {
        SCOPED_TRACE(s.name);
        // Has to hold against each sound, not their average: with cues at -12 and -15 LUFS, the
        // death must lie between -16 and -11.
        EXPECT_NEAR(loudness::active(x, synth_sample_rate),
                    loudness::active(s.samples, s.sample_rate), 4.0);
    }
}

TEST_F(synthesised, the_machine_hisses_and_clanks) {
    // Hiss: a broad band of energy above 1 kHz. Clanks: separate strikes on the beat.
    const auto& x = get("machine_hydraulics").samples;
    EXPECT_GT(energy_share(x, synth_sample_rate, 1000, 22050), 0.3);
    const auto hits = onsets(x, 0.6 * sound_peak, 4410);
    EXPECT_GE(hits.size(), 2u);
}

} // namespace
} // namespace gyre
