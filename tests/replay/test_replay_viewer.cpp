// Watching a replay: the play before the run passes in silence at full speed, the run plays at
// the speed chosen, and the verdict shows for a while before the viewer is done.
#include "replay/replay_viewer.h"
#include "support/recorded_play.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::recorded_play;

// A sound port that counts what reaches it.
class counting_sound final : public sound_port {
  public:
    void play(std::string_view) override { ++played; }
    void set_master_volume(double v) override { volume = v; }
    void set_music_volume(double) override {}
    void set_effects_volume(double) override {}
    int played = 0;
    double volume = -1;
};

// A game of two runs; the second run's replay has the first as the play before it.
struct two_runs {
    recorded_play p{"att_basic_wall_spam"};
    two_runs() {
        p.play("2 key start down\n3 key start up\n", 1, 20000, [](std::uint64_t, input_frame&) {});
        const std::uint64_t now = p.w.step_number();
        p.play(std::to_string(now + 30) + " key start down\n", 2, now + 20000,
               [](std::uint64_t, input_frame&) {});
    }
};

TEST(replay_viewer, the_play_before_the_run_passes_silently_then_the_run_plays_and_is_judged) {
    two_runs game;
    ASSERT_EQ(game.p.runs.size(), 2u);
    const replay& r = game.p.runs[1].recording;
    counting_sound sound;
    replay_viewer v(r, sound, nullptr);
    EXPECT_EQ(sound.volume, 1) << "the master volume passes while muted";
    EXPECT_EQ(v.state(), viewing::skipping);
    EXPECT_EQ(v.steps_for(1), std::numeric_limits<std::uint64_t>::max());
    while (v.state() == viewing::skipping) v.step();
    EXPECT_EQ(v.game().step_number() + 1, r.run_first) << "the start click plays at speed";
    EXPECT_EQ(sound.played, 0) << "the first run and the title passed in silence";

    EXPECT_EQ(v.steps_for(3), 3u);
    v.faster();
    EXPECT_EQ(v.steps_for(3), 6u);
    v.faster();
    EXPECT_EQ(v.steps_for(3), 12u);
    v.faster();
    EXPECT_EQ(v.speed(), 1);

    while (v.state() == viewing::playing) v.step();
    EXPECT_GT(sound.played, 0) << "the run has its sound";
    EXPECT_EQ(v.state(), viewing::ended);
    EXPECT_EQ(v.game().step_number(), r.run_last) << "judged in the step of the hit";
    ASSERT_TRUE(v.verdict());
    EXPECT_TRUE(v.verdict()->as_recorded);
    EXPECT_EQ(v.steps_for(3), 3u) << "the end shows at real speed";
    // The field plays on idle under the verdict, then the viewer is done.
    int held = 0;
    while (v.state() == viewing::ended) {
        v.step();
        ++held;
    }
    EXPECT_EQ(held, replay_viewer::hold_steps - 1);
    EXPECT_EQ(v.state(), viewing::done);
    EXPECT_EQ(v.steps_for(5), 0u);

    // Its picture says what it is, and how it came out.
    frame f = v.game().picture();
    v.draw(f);
    bool over = false, tag = false;
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it)) {
            tag |= t->text == "REPLAY";
            over |= t->text == "Replay over: " + std::to_string(r.score) + " s, as recorded";
        }
    EXPECT_TRUE(tag);
    EXPECT_TRUE(over);
}

TEST(replay_viewer, a_replay_that_does_not_come_out_as_recorded_says_so_when_it_ends) {
    two_runs game;
    ASSERT_EQ(game.p.runs.size(), 2u);
    replay r = game.p.runs[0].recording;
    r.score += 3;
    counting_sound sound;
    replay_viewer v(r, sound, nullptr);
    while (v.state() == viewing::skipping || v.state() == viewing::playing) v.step();
    ASSERT_TRUE(v.verdict());
    EXPECT_FALSE(v.verdict()->as_recorded);
    frame f;
    v.draw(f);
    std::vector<std::string> said;
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it)) said.push_back(t->text);
    EXPECT_NE(std::find(said.begin(), said.end(), "Not as recorded"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), verdict_detail(*v.verdict(), r)), said.end());
    v.leave();
    EXPECT_EQ(v.state(), viewing::done);
}

TEST(replay_viewer, a_replay_claiming_a_run_its_input_never_starts_ends_when_its_input_does) {
    two_runs game;
    replay r = game.p.runs[1].recording;
    // The start of its run moved far past its input, as a doctored header would have it.
    r.run_first = 999'999'999'999'999'998;
    r.run_last = r.run_first + 1;
    counting_sound sound;
    replay_viewer v(r, sound, nullptr);
    for (int i = 0; i < 1'000'000 && v.state() == viewing::skipping; ++i) v.step();
    EXPECT_EQ(v.state(), viewing::ended) << "judged once its input is over";
    EXPECT_EQ(v.game().step_number(), r.events.back().step + 1);
    ASSERT_TRUE(v.verdict());
    EXPECT_EQ(v.verdict()->outcome, run_outcome::unstartable);
}

} // namespace
} // namespace gyre
