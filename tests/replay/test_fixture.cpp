// A replay recorded by the game, kept in the tests: played today, it must still end at its
// recorded step with its recorded score, or the simulation has changed.
#include "headless/replay_run.h"
#include "replay/replay_viewer.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

replay fixture() {
    std::ifstream in(GYRE_REPLAY_FIXTURES "/record_run.gyre-replay", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto r = parse_replay(text.str());
    EXPECT_TRUE(r) << r.error();
    return r ? *r : replay{};
}

TEST(replay_fixture, the_recorded_run_still_ends_as_it_did) {
    const replay r = fixture();
    ASSERT_EQ(r.score, 38);
    const replay_run_result ran = run_replay_headless(r, replay_run_options{});
    EXPECT_EQ(ran.steps_run, r.run_last);
    ASSERT_TRUE(ran.verdict);
    EXPECT_TRUE(ran.verdict->as_recorded) << verdict_text(*ran.verdict, r);
}

TEST(replay_fixture, watched_it_skips_the_first_run_and_plays_the_recorded_one) {
    const replay r = fixture();
    silent_sound sound;
    replay_viewer v(r, sound, nullptr);
    while (v.state() == viewing::skipping) v.step();
    EXPECT_EQ(v.game().step_number() + 1, r.run_first);
    while (v.state() == viewing::playing) v.step();
    ASSERT_TRUE(v.verdict());
    EXPECT_TRUE(v.verdict()->as_recorded) << verdict_text(*v.verdict(), r);
    EXPECT_EQ(v.game().step_number(), r.run_last);
}

} // namespace
} // namespace gyre
