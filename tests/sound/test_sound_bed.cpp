// The music bed: its layers and sections, its bar in its envelope, and joins, section changes
// and jumps that never click.
#include "sound/mix.h"
#include "sound/synth_music.h"
#include "support/loudness.h"
#include "test_sound_analysis.h"
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

using namespace sound_test;

constexpr std::array<music_section, 5> heard_sections{
    music_section::title, music_section::phase_1, music_section::phase_2, music_section::phase_3,
    music_section::phase_4};

// The largest step from one sample to the next between `from` and `to`.
double largest_jump(std::span<const float> x, std::size_t from, std::size_t to) {
    double most = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, x.size()); ++i)
        most = std::max(most, static_cast<double>(std::abs(x[i] - x[i - 1])));
    return most;
}

// RMS levels of consecutive steps: the bed's envelope on the game's own clock.
std::vector<double> step_envelope(std::span<const float> x) {
    std::vector<double> env;
    for (std::size_t at = 0; at + step_frames <= x.size(); at += step_frames)
        env.push_back(rms_of(x.subspan(at, step_frames)));
    return env;
}

// The correlation of the envelope with itself `lag` steps later, its mean taken out.
double autocorrelation(const std::vector<double>& env, std::size_t lag) {
    double mean = 0;
    for (double v : env) mean += v;
    mean /= static_cast<double>(env.size());
    double num = 0, den = 0;
    for (std::size_t i = 0; i < env.size(); ++i) {
        den += (env[i] - mean) * (env[i] - mean);
        if (i + lag < env.size()) num += (env[i] - mean) * (env[i + lag] - mean);
    }
    return den > 0 ? num / den : 0.0;
}

class bed : public testing::Test {
  protected:
    static void SetUpTestSuite() { bed_ = synthesise_bed(); }
    static void TearDownTestSuite() { bed_ = {}; }
    // `loops` phrases of a section from the phrase's start, its layers already in.
    static std::vector<float> play(music_section s, int loops) {
        bed_player p(bed_);
        p.set_section(s);
        // The layers' 5 ms ramp in is played and dropped.
        for (std::size_t i = 0; i < bed_loop_frames; ++i) p.tick();
        std::vector<float> out(bed_loop_frames * static_cast<std::size_t>(loops));
        for (auto& v : out) v = p.tick();
        return out;
    }
    static const std::vector<float>& layer(bed_layer l) {
        return bed_.layers[static_cast<std::size_t>(l)];
    }
    static std::set<bed_layer> layers_of(music_section s) {
        std::set<bed_layer> in;
        for (std::size_t l = 0; l < bed_layer_count; ++l)
            if (layer_gain(s, static_cast<bed_layer>(l)) > 0) in.insert(static_cast<bed_layer>(l));
        return in;
    }
    static inline music_bed bed_;
};

TEST_F(bed, every_layer_is_one_whole_phrase_heard_and_the_same_every_time) {
    const auto again = synthesise_bed();
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        SCOPED_TRACE(l);
        ASSERT_EQ(bed_.layers[l].size(), bed_loop_frames);
        EXPECT_GT(rms_of(bed_.layers[l]), 0.05);
        EXPECT_LT(std::abs(mean_of(bed_.layers[l])), 1e-4) << "DC offset";
        EXPECT_TRUE(again.layers[l] == bed_.layers[l]);
    }
    // A phrase is four bars of a hundred steps: 6.67 s at 144 beats a minute.
    EXPECT_EQ(bed_loop_frames, 400u * 735u);
}

TEST_F(bed, the_title_is_sparse_and_each_phase_adds_to_the_last) {
    EXPECT_TRUE(layers_of(music_section::silent).empty());
    const auto title = layers_of(music_section::title);
    EXPECT_EQ(title, (std::set<bed_layer>{bed_layer::drone, bed_layer::bell}));
    const auto first = layers_of(music_section::phase_1);
    EXPECT_TRUE(first.contains(bed_layer::bass)) << "a run's bed needs its bass";
    double quieter = loudness::integrated(play(music_section::title, 1), synth_sample_rate);
    std::set<bed_layer> before;
    for (auto s : {music_section::phase_1, music_section::phase_2, music_section::phase_3,
                   music_section::phase_4}) {
        SCOPED_TRACE(static_cast<int>(s));
        const auto now = layers_of(s);
        EXPECT_TRUE(std::includes(now.begin(), now.end(), before.begin(), before.end()));
        EXPECT_GT(now.size(), before.size());
        // Fuller is louder: each phase's bed stands at least half a dB over the one before.
        const double lufs = loudness::integrated(play(s, 1), synth_sample_rate);
        EXPECT_GT(lufs, quieter + 0.5);
        quieter = lufs;
        before = now;
    }
}

TEST_F(bed, the_bar_of_a_hundred_steps_shows_in_every_sections_envelope) {
    for (auto s : heard_sections) {
        SCOPED_TRACE(static_cast<int>(s));
        const auto env = step_envelope(play(s, 3));
        std::size_t best = 50;
        for (std::size_t lag = 50; lag <= 150; ++lag)
            if (autocorrelation(env, lag) > autocorrelation(env, best)) best = lag;
        EXPECT_NEAR(static_cast<double>(best), 100.0, 1.0);
        EXPECT_GT(autocorrelation(env, 100), 0.3);
    }
}

TEST_F(bed, a_run_bed_is_bass_heavy_and_no_section_falls_silent) {
    for (auto s : heard_sections) {
        SCOPED_TRACE(static_cast<int>(s));
        const auto x = play(s, 1);
        EXPECT_EQ(loudness::silent_share(x, synth_sample_rate), 0.0);
        if (s != music_section::title) {
            EXPECT_GT(energy_share(x, synth_sample_rate, 0, 250), 0.5);
        }
    }
}

TEST_F(bed, every_layer_and_every_section_loops_without_a_click) {
    // Around the join, as the loop plays it: the end of the phrase, then its start again.
    const std::size_t near = synth_sample_rate / 50; // 20 ms
    const auto check = [&](const std::vector<float>& x) {
        std::vector<float> joined(x.end() - static_cast<std::ptrdiff_t>(near), x.end());
        joined.insert(joined.end(), x.begin(), x.begin() + static_cast<std::ptrdiff_t>(near));
        const double at_join = std::abs(x.front() - x.back());
        const double own =
            std::max(largest_jump(joined, 1, near), largest_jump(joined, near + 1, 2 * near));
        EXPECT_LE(at_join, std::max(1.2 * own, 1e-4)) << "join " << at_join << ", own " << own;
    };
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        SCOPED_TRACE(l);
        check(bed_.layers[l]);
    }
    for (auto s : heard_sections) {
        SCOPED_TRACE(static_cast<int>(s));
        // One phrase as the player reads it, from its join to its join.
        const auto x = play(s, 1);
        check(x);
    }
}

struct change_case {
    music_section from, to;
    double at_steps;   // where in the phrase the change comes
    double jump_steps; // how far the place jumps with it (a restart), 0 for none
};

TEST_F(bed, section_changes_and_jumps_start_from_where_the_bed_was) {
    // On bar lines (a run starting, a phase rising), mid-bar (a death cutting the bed) and
    // jumps of place (a restart's new bar grid, a live catch-up). A click is the sound
    // leaving its course at once: instead, the first half millisecond after the change must
    // still follow the bed as it would have gone on, and the change be heard only later.
    const change_case cases[] = {
        {music_section::phase_1, music_section::phase_4, 100, 0},
        {music_section::title, music_section::phase_1, 200, 0},
        {music_section::phase_4, music_section::silent, 137, 0},
        {music_section::phase_3, music_section::phase_3, 263, 150},
        {music_section::phase_2, music_section::phase_2, 41, 77},
        {music_section::phase_4, music_section::phase_4, 318, 231},
        {music_section::phase_1, music_section::title, 77, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at_steps);
        bed_player changed(bed_), went_on(bed_);
        changed.set_section(c.from);
        went_on.set_section(c.from);
        const auto change = static_cast<std::size_t>(c.at_steps * step_frames);
        for (std::size_t i = 0; i < change; ++i) {
            changed.tick();
            went_on.tick();
        }
        changed.set_section(c.to);
        if (c.jump_steps != 0) changed.seek(changed.position() + c.jump_steps * step_frames);
        std::vector<float> apart;
        for (std::size_t i = 0; i < step_frames * 10; ++i)
            apart.push_back(changed.tick() - went_on.tick());
        const double early = peak_of(std::span<const float>(apart).first(22));
        const double later = rms_of(std::span<const float>(apart).subspan(1323, 882));
        EXPECT_GT(later, 0.005) << "the change was not heard";
        EXPECT_LT(early, 0.25 * later) << "the bed left its course at once";
        if (c.to == music_section::silent) {
            // Cut within 50 ms, and nothing after.
            bed_player cut = changed;
            EXPECT_EQ(cut.tick(), 0.0f) << "the bed rang on after being cut";
        }
    }
}

} // namespace
} // namespace gyre
