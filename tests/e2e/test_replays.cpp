// Replays through the real program: a replay runs headless to its recorded end, says when its
// run does not come out as recorded, and one that cannot be read names its line and reason.
#include "e2e/support.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

const std::string header = "# gyre-replay 1\n# version 0.1.0\n# seed 11\n# run 2 610\n"
                           "# score 10\n# stored general hiscore none\n";

TEST(replays, a_replay_that_cannot_be_read_exits_2_with_the_line_and_the_reason) {
    const auto dir = temp_dir("bad-replays");
    struct row {
        const char* name;
        std::string text, says;
    };
    const row rows[] = {
        {"truncated.gyre-replay",
         header + "1 button down\n2 pointer 2000 2975\n2 button up\n3 key c do",
         "replay line 10: expected down, up or hold, not 'do'"},
        {"cut.gyre-replay", header + "1 button down\n2 pointer 2000 2975\n2 button up\n",
         "replay: the file stops before its '# end' line, so it was cut short"},
        {"version.gyre-replay", "# gyre-replay 7\n" + header.substr(16) + "# end\n",
         "replay line 1: format version 7, but this game reads 1"},
        {"back.gyre-replay", header + "40 key left down\n30 key left up\n# end\n",
         "replay line 8: step 30 comes before step 40"},
    };
    for (const row& r : rows) {
        write_file(dir / r.name, r.text);
        for (const std::string mode : {"--headless --replay ", "--replay "}) {
            const auto out =
                run_gyre(mode + (dir / r.name).string() + " --data-dir " + (dir / "data").string());
            EXPECT_EQ(out.status, 2) << mode << r.name << ": " << out.output;
            // Compared whole, not searched: the reason must be one line, with nothing printed
            // before or after it, in both modes.
            EXPECT_EQ(out.output, "gyre: " + (dir / r.name).string() + ": " + r.says + "\n")
                << mode << r.name;
        }
    }
    const auto missing = run_gyre("--headless --replay " + (dir / "none").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the replay"), std::string::npos) << missing.output;
    // A replay brings its own seed and input.
    write_file(dir / "good.gyre-replay",
               header + "1 button down\n2 pointer 2000 2975\n2 button up\n# end\n");
    // The replay is complete this time, so the refusal can only come from the added option. No
    // x.txt is ever written, and the message checked below shows that the clash is what gets
    // reported, not the absent file.
    for (const char* extra : {" --seed 4", " --input x.txt", " --only-attack att_flower_1"}) {
        const auto out =
            run_gyre("--headless --replay " + (dir / "good.gyre-replay").string() + extra);
        EXPECT_EQ(out.status, 2) << extra;
        EXPECT_NE(out.output.find("--replay holds its own seed"), std::string::npos) << out.output;
    }
}

TEST(replays, a_headless_replay_runs_to_its_hit_and_checks_the_score) {
    const auto dir = temp_dir("headless-replay");
    // Invulnerable for ten seconds, then standing still: seed 11 is hit at step 610 so.
    const std::string play =
        "1 button down\n2 pointer 2000 2975\n2 button up\n3 key c down\n4 key c up\n"
        "600 key c down\n601 key c up\n";
    // The comma expression writes in.txt and then yields its path, so the input exists before the
    // command starts. This live run makes the trace that the replay is compared with.
    const auto plain =
        run_gyre("--headless --steps 610 --seed 11 --data-dir " + (dir / "a").string() +
                 " --input " + (write_file(dir / "in.txt", play), dir / "in.txt").string() +
                 " --trace " + (dir / "play.jsonl").string());
    ASSERT_EQ(plain.status, 0) << plain.output;
    write_file(dir / "r.gyre-replay", header + play + "# end\n");
    // There is no --steps here, so the replay has to stop by itself. Folder b is a fresh one,
    // which keeps anything the live run stored in a out of the comparison.
    const auto r =
        run_gyre("--headless --replay " + (dir / "r.gyre-replay").string() + " --data-dir " +
                 (dir / "b").string() + " --trace " + (dir / "replay.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_file(dir / "replay.jsonl"), read_file(dir / "play.jsonl"));
    const auto trace = read_trace(dir / "replay.jsonl");
    // One trace line for each step, the step of the hit included. At 60 steps a second, 610 steps
    // are a little over 10 seconds, which gives the score of 10.
    ASSERT_EQ(trace.size(), 610u);
    EXPECT_EQ(trace.back().at("seconds").get<double>(), 10);
    EXPECT_EQ(trace.back().at("phase").get<double>(), 0) << "the run ended at its last step";
    // Watching writes nothing into the data folder, not even the record.
    EXPECT_FALSE(std::filesystem::exists(dir / "b" / "gamedata.ini"));

    // The same input claiming another score is found out.
    std::string boast = header;
    // This changes a copy, since the other replays need the header as it is. Only the claimed
    // score differs; the input and the end step stay true.
    boast.replace(boast.find("score 10"), 8, "score 12");
    write_file(dir / "boast.gyre-replay", boast + play + "# end\n");
    const auto caught = run_gyre("--headless --replay " + (dir / "boast.gyre-replay").string() +
                                 " --data-dir " + (dir / "b").string());
    // Status 1 means the replay was read and played but came out differently; status 2, above,
    // means it was refused.
    EXPECT_EQ(caught.status, 1);
    EXPECT_NE(caught.output.find("not as recorded: the run ended at step 610 with 10 seconds; "
                                 "the recording says 12 seconds at step 610"),
              std::string::npos)
        << caught.output;

    // A header claiming a last step no run reaches: the run is judged at its hit, and the
    // replay runs no further.
    std::string endless = header;
    const auto run_line = endless.find("# run ");
    // The replaced length stops before the newline, so the score line still starts a line of its
    // own. The huge step fits in 64 bits, and the test expects it to be read and then judged, not
    // refused as unreadable.
    endless.replace(run_line, endless.find('\n', run_line) - run_line,
                    "# run 2 999999999999999999");
    write_file(dir / "endless.gyre-replay", endless + play + "# end\n");
    const auto judged =
        run_gyre("--headless --replay " + (dir / "endless.gyre-replay").string() + " --data-dir " +
                 (dir / "b").string() + " --trace " + (dir / "endless.jsonl").string());
    EXPECT_EQ(judged.status, 1);
    EXPECT_NE(judged.output.find("not as recorded: the run ended at step 610 with 10 seconds"),
              std::string::npos)
        << judged.output;
    // The trace length is the proof that playing stopped at the hit and did not go on towards the
    // claimed step.
    EXPECT_EQ(read_trace(dir / "endless.jsonl").size(), 610u);
}

TEST(replays, the_kept_replay_of_a_record_run_still_reaches_its_score) {
    const auto dir = temp_dir("fixture-replay");
    // The leading std::string is needed because two plain string literals cannot be joined with +.
    const auto r = run_gyre(std::string("--headless --replay ") + GYRE_REPLAY_FIXTURES +
                            "/record_run.gyre-replay --data-dir " + dir.string() + " --trace " +
                            (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = read_trace(dir / "t.jsonl");
    // 2586 steps are 43.1 seconds, more than the 38 scored, so the trace also holds steps that do
    // not count towards the score. Any change to the game that alters this run shows up here or in
    // the exit status.
    ASSERT_EQ(trace.size(), 2586u);
    EXPECT_EQ(trace.back().at("seconds").get<double>(), 38);
    // The last two lines are read as a pair: still in phase 4 one step before the end, then back
    // to 0.
    EXPECT_EQ(trace[trace.size() - 2].at("phase").get<double>(), 4);
    EXPECT_EQ(trace.back().at("phase").get<double>(), 0) << "the hit in the last step";
}

} // namespace
} // namespace gyre::testing
