// The music's director: the bar grid the attacks fall on, sections that change on bar lines,
// a run's phrase, the death and the restart, and a world it never touches.
#include "director/evilsphere.h"
#include "music/music_director.h"
#include "playfield/camera.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;
using testing::hazard_on_marker;

// A game and its director, stepped together as the window and the headless run do.
struct directed_game {
    game g;
    music_director director;
    std::vector<music_frame> frames;
    std::vector<std::vector<std::string>> cues;

    void run(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) {
            g.run(1, in);
            frames.push_back(director.observe(g.w));
            cues.push_back(g.sound.step_names());
        }
    }
    void click_play() { run(1, click_on(g.w, kind_id::play_button)); }
    // Holds the sphere's attacks off by whole bars, so a still marker is hit only on purpose
    // and the bar grid stays where it was.
    void hold_attacks() { sphere().can_attack += 1000 * bar_steps; }
    const music_frame& last() const { return frames.back(); }
    evilsphere& sphere() { return *g.w.first<evilsphere>(); }
    camera& cam() { return *g.w.first<camera>(); }
    // The step of the first frame after `from` (an index) that satisfies `f`.
    template <class F> std::optional<std::size_t> first_after(std::size_t from, F&& f) const {
        for (std::size_t i = from; i < frames.size(); ++i)
            if (f(frames[i])) return i;
        return std::nullopt;
    }
};

struct directed : ::testing::Test, directed_game {};

TEST_F(directed, the_bar_lines_fall_on_every_heartbeat_and_every_attacks_first_moment) {
    run(250);
    // A run long enough to reach every phase, in cheat mode so nothing ends it.
    run(1, testing::pressing(key::c));
    click_play();
    int first_moments = 0, heartbeats = 0;
    for (int i = 0; i < 2600; ++i) {
        run(1);
        const evilsphere& s = sphere();
        // The step that ran an attack's first moment leaves it one step along.
        if (s.attack_running && s.attack_position == 1) {
            ++first_moments;
            EXPECT_EQ(last().step_in_bar, 0)
                << "attack started off the bar at step " << last().step;
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(frames[i].step_in_bar, (frames[i - 1].step_in_bar + 1) % bar_steps)
                << "step " << frames[i].step;
        }
        for (const auto& c : cues[i])
            if (c == "muffled_bass_1") {
                ++heartbeats;
                EXPECT_EQ(frames[i].step_in_bar, 0) << "heartbeat off the bar";
            }
    }
    EXPECT_GE(heartbeats, 2);
    EXPECT_GE(first_moments, 6);
    EXPECT_EQ(last().section, music_section::phase_4);
}

TEST_F(directed, the_title_comes_in_on_the_first_bar_line_and_a_run_on_the_next) {
    run(40);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(frames[i].section, music_section::silent);
    EXPECT_EQ(frames[20].step, 21u);
    EXPECT_EQ(frames[20].step_in_bar, 0);
    EXPECT_EQ(frames[20].section, music_section::title);
    // A click mid-bar: the title plays the bar out, then the run's phrase opens.
    click_play();
    const std::size_t clicked = frames.size() - 1;
    run(200);
    const auto opened = first_after(
        clicked, [](const music_frame& f) { return f.section != music_section::title; });
    ASSERT_TRUE(opened);
    EXPECT_EQ(frames[*opened].step, 121u);
    EXPECT_EQ(frames[*opened].section, music_section::phase_1);
    EXPECT_EQ(frames[*opened].bar, 0);
    EXPECT_EQ(frames[*opened + 100].bar, 1);
}

TEST_F(directed, a_phase_reaches_the_music_on_the_bar_line_after_it_rises) {
    run(1, testing::pressing(key::c));
    click_play();
    const std::size_t clicked = frames.size() - 1;
    std::vector<int> phases;
    for (int i = 0; i < 2500; ++i) {
        run(1);
        phases.push_back(sphere().phase);
    }
    for (int p = 2; p <= 4; ++p) {
        SCOPED_TRACE(p);
        std::size_t rose = 0;
        while (phases[rose] < p) ++rose;
        const std::size_t at = clicked + 1 + rose;
        const auto heard = first_after(clicked, [p](const music_frame& f) {
            return f.section ==
                   static_cast<music_section>(static_cast<int>(music_section::title) + p);
        });
        ASSERT_TRUE(heard);
        EXPECT_GE(*heard, at);
        EXPECT_LT(*heard, at + bar_steps);
        EXPECT_EQ(frames[*heard].step_in_bar, 0);
    }
}

TEST_F(directed, a_hit_ends_the_music_with_the_death_and_the_title_comes_back_later) {
    run(30);
    click_play();
    hold_attacks();
    run(120); // past the play button's fade, so a hit counts
    const std::size_t before = frames.size();
    hazard_on_marker(g.w);
    run(1);
    ASSERT_EQ(sphere().phase, 0) << "the hit did not end the run";
    EXPECT_TRUE(last().death);
    EXPECT_EQ(last().section, music_section::silent);
    run(300);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i != before) {
            EXPECT_FALSE(frames[i].death) << "step " << frames[i].step;
        }
    }
    const auto back =
        first_after(before, [](const music_frame& f) { return f.section == music_section::title; });
    ASSERT_TRUE(back);
    EXPECT_GE(frames[*back].step, frames[before].step + quiet_after_death);
    EXPECT_LT(frames[*back].step, frames[before].step + quiet_after_death + bar_steps);
    EXPECT_EQ(frames[*back].step_in_bar, 0);
    for (std::size_t i = before; i < *back; ++i)
        EXPECT_EQ(frames[i].section, music_section::silent);
}

TEST_F(directed, no_death_without_a_hit_that_ends_the_run) {
    struct case_of {
        const char* what;
        std::function<void(directed_game&)> act;
    };
    const case_of cases[] = {
        {"a hit in cheat mode",
         [](directed_game& d) {
             d.run(1, testing::pressing(key::c));
             hazard_on_marker(d.g.w);
             d.run(1);
         }},
        {"R held during the run", [](directed_game& d) { d.run(3, game::holding({key::r})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        directed_game d;
        d.run(30);
        d.click_play();
        d.hold_attacks();
        d.run(120);
        const std::size_t from = d.frames.size();
        c.act(d);
        d.run(150);
        for (std::size_t i = from; i < d.frames.size(); ++i) EXPECT_FALSE(d.frames[i].death);
    }
}

TEST_F(directed, a_restart_silences_the_bed_until_the_new_fields_first_bar_line) {
    run(30);
    click_play();
    hold_attacks();
    run(170);
    ASSERT_EQ(last().section, music_section::phase_1);
    run(1, game::holding({key::r}));
    EXPECT_EQ(last().section, music_section::silent);
    const std::size_t restarted = frames.size() - 1;
    run(120);
    // The rebuilt sphere counts from 20 again, so its heartbeat sounds 21 steps after R.
    const auto back = first_after(
        restarted, [](const music_frame& f) { return f.section == music_section::title; });
    ASSERT_TRUE(back);
    EXPECT_EQ(frames[*back].step, frames[restarted].step + 21);
    for (const auto& c : cues[*back]) EXPECT_EQ(c, "muffled_bass_1");
}

TEST(music_director, watching_a_game_changes_nothing_in_it) {
    game watched, alone;
    music_director director;
    watched.sound.keep_log(true);
    alone.sound.keep_log(true);
    const auto step_both = [&](int n, const input_frame& in) {
        for (int i = 0; i < n; ++i) {
            watched.run(1, in);
            director.observe(watched.w);
            alone.run(1, in);
        }
    };
    step_both(40, {});
    step_both(1, click_on(alone.w, kind_id::play_button));
    step_both(1500, {});
    ASSERT_EQ(watched.sound.log().size(), alone.sound.log().size());
    for (std::size_t i = 0; i < alone.sound.log().size(); ++i) {
        EXPECT_EQ(watched.sound.log()[i].name, alone.sound.log()[i].name);
        EXPECT_EQ(watched.sound.log()[i].step, alone.sound.log()[i].step);
    }
    EXPECT_EQ(watched.w.entities().size(), alone.w.entities().size());
    EXPECT_EQ(watched.w.first<camera>()->seconds, alone.w.first<camera>()->seconds);
    EXPECT_EQ(watched.w.rng().irandom(1000000), alone.w.rng().irandom(1000000));
}

} // namespace
} // namespace gyre
