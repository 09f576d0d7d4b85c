// The replay file: what is written reads back whole, and a file that cannot be played says
// which line is wrong and why.
#include "replay/replay.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

// Writes a replay with awkward values to text, parses it back and compares the two, then feeds
// hand-written texts to the parser to see what it tolerates and how it words a refusal. The sample
// itself must be legal: its run begins after the 300 steps before its world, and its events stay
// in step order, two of them sharing step 351 and the last falling exactly on the run's last step,
// 2000.
replay sample() {
    replay r;
    r.version = "0.1.0";
    r.rules = 7;
    r.seed = 18446744073709551615u; // the largest seed there is
    r.steps_before = 300;
    r.first_id = 412;
    r.run_first = 350;
    r.run_last = 2000;
    r.score = 27;
    r.only_attack = "att_flower_6";
    r.stored = {{"general", "hiscore", 12.5}, {"general", "sound", std::nullopt}};
    using t = replay_event::type;
    // 0.1 has no exact binary form and -1e-300 is tiny, so they come back equal only if
    // coordinates are written with enough digits. The left in the pointer and button rows is a
    // filler, but the test compares k there too, so it has to be the value the parser leaves.
    r.events = {{t::pointer, 351, key::left, {0.1, -1e-300}, 0},
                {t::button_down, 351, key::left, {}, 0},
                {t::key_hold, 400, key::right, {}, 0},
                {t::key_down, 401, key::start, {}, 0},
                {t::button_cancel, 402, key::left, {}, 0},
                {t::button_release, 2000, key::left, {}, 0}};
    return r;
}

TEST(replay_file, what_is_written_reads_back_whole) {
    const replay r = sample();
    const std::string text = replay_text(r);
    // rfind from position 0 can match at the very start alone, which makes this a starts-with
    // test; the 6 below is the length of "# end" and its newline.
    EXPECT_EQ(text.rfind("# gyre-replay 1\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 6), "# end\n") << text;
    auto back = parse_replay(text);
    ASSERT_TRUE(back) << back.error() << "\n" << text;
    EXPECT_EQ(back->version, r.version);
    EXPECT_EQ(back->rules, r.rules);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->steps_before, r.steps_before);
    EXPECT_EQ(back->first_id, r.first_id);
    EXPECT_EQ(back->run_first, r.run_first);
    EXPECT_EQ(back->run_last, r.run_last);
    EXPECT_EQ(back->score, r.score);
    EXPECT_EQ(back->only_attack, r.only_attack);
    EXPECT_EQ(back->stored, r.stored);
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back->events[i].what, r.events[i].what) << i;
        EXPECT_EQ(back->events[i].step, r.events[i].step) << i;
        EXPECT_EQ(back->events[i].k, r.events[i].k) << i;
        // Coordinates are compared for pointer events alone, and exactly: one that came back
        // slightly off could steer a different play.
        if (r.events[i].what != replay_event::type::pointer) continue;
        EXPECT_EQ(back->events[i].pointer.x, r.events[i].pointer.x) << i;
        EXPECT_EQ(back->events[i].pointer.y, r.events[i].pointer.y) << i;
    }
    // Without practice mode and with a world begun at launch the header says so.
    replay plain = sample();
    plain.only_attack.reset();
    plain.steps_before = 0;
    plain.first_id = 1;
    auto again = parse_replay(replay_text(plain));
    ASSERT_TRUE(again) << again.error();
    EXPECT_FALSE(again->only_attack);
    EXPECT_EQ(again->steps_before, 0u);
}

TEST(replay_file, a_players_own_comments_and_blank_lines_are_no_trouble) {
    // Holds an unknown comment in the header, blank lines, a carriage return, comments behind and
    // between events, and a blank line after the end line, where an event would be refused.
    const std::string text = "# gyre-replay 1\n"
                             "# my best run ever\n"
                             "# version 0.1.0\n\n"
                             "# seed 5\r\n"
                             "# run 2 90\n"
                             "# score 1\n"
                             "2 key start down   # the start\n"
                             "# the steering begins\n"
                             "60 key left down\n"
                             "# end\n\n";
    auto r = parse_replay(text);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->seed, 5u);
    // The text has no world line, so these two are the defaults: no steps before the world, and a
    // first id of 1.
    EXPECT_EQ(r->steps_before, 0u);
    EXPECT_EQ(r->first_id, 1u);
    EXPECT_EQ(r->events.size(), 2u);
    // Written before replays named their rules: it reads as it always did, naming none.
    EXPECT_FALSE(r->rules);
}

TEST(replay_file, a_file_that_cannot_be_played_names_the_line_and_the_reason) {
    const std::string header = "# gyre-replay 1\n# version 0.1.0\n# seed 5\n# run 2 90\n"
                               "# score 1\n";
    struct row {
        const char* what;
        std::string text;
        std::string error;
    };
    const row rows[] = {
        {"empty", "", "replay: the file is empty"},
        {"not a replay", "2 key start down\n",
         "replay line 1: not a replay (it must begin with '# gyre-replay 1')"},
        {"a later format", "# gyre-replay 2\n# end\n",
         "replay line 1: format version 2, but this game reads 1"},
        {"truncated before the end line", header + "2 key start down\n60 key left down\n",
         "replay: the file stops before its '# end' line, so it was cut short"},
        {"truncated inside a line", header + "2 key start down\n60 key le",
         "replay line 7: expected 'S key NAME down|up|hold'"},
        {"steps going back", header + "30 key left down\n20 key left up\n# end\n",
         "replay line 7: step 20 comes before step 30"},
        {"an event after the run's end", header + "91 key left down\n# end\n",
         "replay line 6: step 91 comes after the run's last step 90"},
        {"an event before its world began",
         "# gyre-replay 1\n# version 0.1.0\n# seed 5\n# world 40 9\n# run 50 90\n# score 0\n"
         "40 key left down\n# end\n",
         "replay line 7: step 40 comes before the world began, after step 40"},
        {"a run that begins before its world",
         "# gyre-replay 1\n# version 0.1.0\n# seed 5\n# world 40 9\n# run 40 90\n# score 0\n"
         "# end\n",
         "replay line 5: the run begins before its world does"},
        {"an event no replay holds", header + "2 click play_button\n# end\n",
         "replay line 6: unknown event 'click' (key, pointer, button)"},
        {"a key the world has not", header + "2 key escape down\n# end\n",
         "replay line 6: unknown key 'escape' (left, right, start, r, c, backspace)"},
        {"something after the end line", header + "# end\n3 key c down\n",
         "replay line 7: nothing may follow the '# end' line"},
        {"no seed", "# gyre-replay 1\n# version 0.1.0\n# run 2 90\n# score 1\n# end\n",
         "replay: the header has no 'seed' line"},
        {"a seed out of range", "# gyre-replay 1\n# seed 18446744073709551616\n# end\n",
         "replay line 2: the seed must be a whole number"},
        {"two seeds", header + "# seed 6\n# end\n", "replay line 6: a second 'seed' line"},
        {"a run backwards", "# gyre-replay 1\n# run 90 2\n# end\n",
         "replay line 2: the run's first step must be 1 or more and not after its last"},
        {"rules that are no number", header + "# rules one\n# end\n",
         "replay line 6: the rules version must be a whole number from 1"},
        {"rules twice", header + "# rules 1\n# rules 2\n# end\n",
         "replay line 7: a second 'rules' line"},
        {"a negative score", "# gyre-replay 1\n# score -1\n# end\n",
         "replay line 2: the score must be a whole number of seconds"},
        {"an unknown practice attack", header + "# only-attack att_nothing\n# end\n",
         "replay line 6: unknown attack 'att_nothing'"},
        {"a stored value that is no number", header + "# stored general hiscore lots\n# end\n",
         "replay line 6: a stored value is a number or none"},
        {"a stored value twice",
         header + "# stored general sound 1\n# stored general sound 0\n# end\n",
         "replay line 7: a second value for general sound"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto parsed = parse_replay(r.text);
        ASSERT_FALSE(parsed);
        // The whole message is compared, so rewording an error or changing how lines are counted
        // breaks its row.
        EXPECT_EQ(parsed.error(), r.error);
    }
}

} // namespace
} // namespace gyre
