// The offline mix of a run: where cues land, how volumes reach sounds already playing, the
// ceiling over piles of cues, the bed and the death sound in the mix.
#include "platform/sound_read_back.h"
#include "sound/mix.h"
#include "sound/offline_mix.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include "sound/test_sound_analysis.h"
#include "sound/test_sound_support.h"
#include "support/loudness.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using namespace sound_test;

class offline_render : public testing::Test {
  protected:
    std::vector<float> render(const std::vector<sound_event>& events, std::uint64_t steps) {
        const auto mixed = render_audio(dir_.path() / "mix.wav", events, sounds_, steps);
        EXPECT_TRUE(mixed) << mixed.error();
        return read_back(dir_.path() / "mix.wav");
    }
    static std::size_t sample_of_step(std::uint64_t step) {
        return static_cast<std::size_t>(std::llround((step - 1) / 60.0 * synth_sample_rate));
    }
    double peak_of_sound(std::string_view name) const {
        return peak_of(find_sound(sounds_, name).samples);
    }
    scratch_dir dir_;
    std::vector<sound_buffer> sounds_ = synthesise_sounds();
};

TEST_F(offline_render, kicks_start_where_their_steps_fall) {
    const std::vector<std::uint64_t> steps{1, 26, 51, 101, 163};
    std::vector<sound_event> events;
    for (auto s : steps) events.push_back({s, "kick", 1.0});
    const auto mix = render(events, 240);
    ASSERT_EQ(mix.size(), sample_of_step(241));
    const auto hits = onsets(mix, 0.1, 2205);
    ASSERT_EQ(hits.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(static_cast<double>(hits[i]), static_cast<double>(sample_of_step(steps[i])),
                    0.003 * synth_sample_rate)
            << "kick at step " << steps[i];
}

TEST_F(offline_render, a_voice_is_scaled_by_the_master_volume_of_its_moment) {
    // The stab is the louder of the two, so the mix peaks where it does.
    const double loudest = std::max(peak_of_sound("snare"), peak_of_sound("drop_stab_1"));
    for (double volume : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(volume);
        const auto mix = render({{1, "snare", volume}, {40, "drop_stab_1", volume}}, 120);
        EXPECT_NEAR(peak_of(mix), volume * loudest, 2e-3);
        if (volume == 0.0) {
            EXPECT_EQ(rms_of(mix), 0.0) << "not silent";
        }
    }
}

TEST_F(offline_render, a_pile_of_voices_is_held_under_the_ceiling_and_unknown_names_add_nothing) {
    std::vector<sound_event> events(3, sound_event{10, "kick", 1.0});
    events.push_back({10, "no_such_sound", 1.0});
    const auto mix = render(events, 60);
    // Three kicks at once would be three times one; the ceiling turns them down to itself.
    EXPECT_LE(peak_of(mix), mix_ceiling);
    EXPECT_GT(peak_of(mix), mix_ceiling - 0.02);
    EXPECT_LT(loudness::true_peak_db(mix), -1.0);
    const auto pair = render({{10, "kick", 1.0}, {10, "kick", 1.0}}, 60);
    EXPECT_GT(peak_of(pair), peak_of(render({{10, "kick", 1.0}}, 60)));
    EXPECT_LE(peak_of(pair), mix_ceiling) << "two kicks should bend, not clip";
    const auto lone = render({{10, "kick", 1.0}, {10, "no_such_sound", 1.0}}, 60);
    EXPECT_NEAR(peak_of(lone), peak_of_sound("kick"), 2e-3);
}

TEST_F(offline_render, the_same_events_give_the_same_bytes) {
    const std::vector<sound_event> events{{1, "kick", 1.0},
                                          {13, "snare", 0.8},
                                          {26, "dubstep_growl_1", 0.8},
                                          {30, "long_screech_2", 0.6}};
    const auto a_mixed = render_audio(dir_.path() / "a.wav", events, sounds_, 300);
    ASSERT_TRUE(a_mixed) << a_mixed.error();
    const auto b_mixed = render_audio(dir_.path() / "b.wav", events, synthesise_sounds(), 300);
    ASSERT_TRUE(b_mixed) << b_mixed.error();
    const auto a = bytes_of(dir_.path() / "a.wav");
    EXPECT_GT(a.size(), 44u);
    EXPECT_TRUE(a == bytes_of(dir_.path() / "b.wav"));
}

TEST_F(offline_render, a_mute_silences_a_sound_already_playing_from_its_step_on) {
    // The title's heartbeat begins at step 21 and rings for 0.6 s; the toggle mutes at 25.
    const auto mix = render({{21, "muffled_bass_1", 1.0}, {25, "muffled_bass_1", 0.0}}, 90);
    const auto muted = sample_of_step(25);
    EXPECT_GT(peak_of(std::span<const float>(mix).subspan(sample_of_step(21), muted)), 0.05);
    EXPECT_EQ(peak_of(std::span<const float>(mix).subspan(muted)), 0.0)
        << "the heartbeat rang on after the mute";
}

// A whole mix held in memory, step by step, with the bed and the volumes under test control.
class offline_music : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        sounds_ = synthesise_sounds();
        sounds_.push_back(synthesise_death());
        bed_ = synthesise_bed();
    }
    static void TearDownTestSuite() {
        sounds_.clear();
        bed_ = {};
    }
    struct step_plan {
        std::uint64_t step;
        std::vector<std::string> cues;
    };
    // Mixes `steps` steps of one section, the bed on its bar grid from step 1 (or `place`
    // steps into the phrase, moved by `jump` steps from step `jump_at`), with these cues,
    // volumes and a death at `death_step` (0: none).
    std::vector<float> mix(music_section section, std::uint64_t steps,
                           const std::vector<step_plan>& cues, double master, double music,
                           double effects, std::uint64_t death_step = 0, std::uint64_t place = 0,
                           std::uint64_t jump_at = 0, std::uint64_t jump = 0) {
        offline_mix m(sounds_, &bed_);
        const auto opened = m.open(dir_.path() / "mix.wav");
        EXPECT_TRUE(opened) << opened.error();
        auto next = cues.begin();
        for (std::uint64_t s = 1; s <= steps; ++s) {
            for (; next != cues.end() && next->step == s; ++next)
                for (const auto& c : next->cues) m.play(c);
            m.set_volumes(master, music, effects);
            music_frame f;
            f.step = s;
            f.section = section;
            const std::uint64_t at = s - 1 + place + (jump_at && s >= jump_at ? jump : 0);
            f.step_in_bar = static_cast<int>(at % bar_steps);
            f.bar = static_cast<int>(at / bar_steps % phrase_bars);
            f.death = s == death_step;
            m.music(f);
            const auto mixed = m.end_step();
            EXPECT_TRUE(mixed) << mixed.error();
        }
        const auto finished = m.finish();
        EXPECT_TRUE(finished) << finished.error();
        return read_back(dir_.path() / "mix.wav");
    }
    static std::span<const float> steps_of(const std::vector<float>& x, std::uint64_t from,
                                           std::uint64_t to) {
        const auto a = static_cast<std::size_t>(from - 1) * step_frames;
        const auto b = std::min(x.size(), static_cast<std::size_t>(to - 1) * step_frames);
        return std::span<const float>(x).subspan(a, b - a);
    }
    scratch_dir dir_;
    static inline std::vector<sound_buffer> sounds_;
    static inline music_bed bed_;
};

TEST_F(offline_music, the_music_and_effects_volumes_sit_under_the_master_volume) {
    struct volume_case {
        double master, music, effects;
    };
    const std::vector<step_plan> cues{{30, {"dubstep_growl_1"}}};
    // The reference: everything at full, the bed alone and the cue alone.
    const auto bed_full = mix(music_section::phase_2, 120, {}, 1, 1, 1);
    const auto cue_full = mix(music_section::silent, 120, cues, 1, 1, 1);
    for (const auto& c : {volume_case{1, 0.5, 1}, volume_case{0.5, 1, 1}, volume_case{1, 1, 0.25},
                          volume_case{0.5, 0.5, 0.5}, volume_case{0, 1, 1}, volume_case{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
        const auto bed = mix(music_section::phase_2, 120, {}, c.master, c.music, c.effects);
        const auto cue = mix(music_section::silent, 120, cues, c.master, c.music, c.effects);
        // Past the first ramp, the bed's level is the master times the music volume.
        const auto settled = [](const std::vector<float>& x) { return steps_of(x, 10, 120); };
        EXPECT_NEAR(rms_of(settled(bed)), c.master * c.music * rms_of(settled(bed_full)), 1e-3);
        EXPECT_NEAR(peak_of(cue), c.master * c.effects * peak_of(cue_full), 1e-3);
    }
}

TEST_F(offline_music, the_bed_ducks_under_a_cue_and_comes_back_after_it) {
    // The growl lasts 1.25 s, from step 61 to about step 136.
    const auto bed = mix(music_section::phase_1, 260, {}, 1, 1, 1);
    const auto both = mix(music_section::phase_1, 260, {{61, {"dubstep_growl_1"}}}, 1, 1, 1);
    const auto cue = mix(music_section::silent, 260, {{61, {"dubstep_growl_1"}}}, 1, 1, 1);
    // What the mix holds beside the cue is the ducked bed (the mix stays under its ceiling).
    std::vector<float> ducked(both.size());
    for (std::size_t i = 0; i < both.size(); ++i) ducked[i] = both[i] - cue[i];
    const auto level_db = [](std::span<const float> x) { return loudness::db(rms_of(x)); };
    const double under = level_db(steps_of(ducked, 70, 130)) - level_db(steps_of(bed, 70, 130));
    EXPECT_LT(under, -4.0) << "the bed does not duck under the cue";
    EXPECT_GT(under, -ducker::duck_depth_db - 0.5) << "the bed ducks deeper than it should";
    // Before the cue it is untouched, and within half a second after it back within 1 dB.
    EXPECT_NEAR(level_db(steps_of(ducked, 10, 60)), level_db(steps_of(bed, 10, 60)), 0.05);
    EXPECT_NEAR(level_db(steps_of(ducked, 170, 260)), level_db(steps_of(bed, 170, 260)), 1.0);
}

TEST_F(offline_music, the_bed_plays_from_the_place_each_step_gives_it) {
    // The bed read straight from a place in its phrase, as the mix should play it there;
    // a step before it is played first, for the layers to ramp in.
    const auto straight = [&](double from_step, std::size_t frames) {
        bed_player p(bed_);
        p.set_section(music_section::phase_1);
        p.jump((from_step - 1) * step_frames);
        for (std::size_t i = 0; i < step_frames; ++i) p.tick();
        std::vector<float> out(frames);
        for (auto& v : out) v = p.tick();
        return out;
    };
    const auto close = [](std::span<const float> a, std::span<const float> b) {
        double worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::abs(a[i] - b[i])));
        return worst;
    };
    // A run whose first step falls 137 steps into the phrase, then jumps 60 steps at step 50.
    // The first phase's bed stays under the ceiling, so the mix is the bed itself.
    const auto mixed = mix(music_section::phase_1, 120, {}, 1, 1, 1, 0, 137, 50, 60);
    EXPECT_LT(close(steps_of(mixed, 2, 50), straight(138, 48 * step_frames)), 2.0 / 32768);
    // Past the 10 ms crossfade the bed is where the jump took it.
    const auto after = straight(137 + 49 + 60 + 1, 60 * step_frames);
    EXPECT_LT(close(steps_of(mixed, 51, 110), after), 2.0 / 32768);
}

TEST_F(offline_music, a_death_plays_the_death_sound_from_its_step) {
    const auto& death = find_sound(sounds_, death_sound_name).samples;
    const auto mixed = mix(music_section::silent, 200, {}, 1, 1, 1, 50);
    const auto at = 49 * step_frames;
    EXPECT_EQ(peak_of(steps_of(mixed, 1, 50)), 0.0);
    // With nothing else playing and under the ceiling, the mix is the death sound itself.
    ASSERT_GE(mixed.size(), at + death.size());
    double worst = 0;
    for (std::size_t i = 0; i < death.size(); ++i)
        worst = std::max(worst, static_cast<double>(std::abs(mixed[at + i] - death[i])));
    EXPECT_LT(worst, 2.0 / 32768);
    // Under the effects volume, like every cue.
    const auto quiet = mix(music_section::silent, 200, {}, 1, 1, 0.5, 50);
    EXPECT_NEAR(peak_of(quiet), 0.5 * peak_of(death), 1e-3);
}

} // namespace
} // namespace gyre
