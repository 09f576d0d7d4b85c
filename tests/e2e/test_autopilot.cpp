// The autopilot and the attacks' table of the real program.
#include "attacks/pack.h"
#include "e2e/support.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre::testing {
namespace {

// What a trace says of the run its script started at step 2.
struct run_seen {
    std::size_t ended = 0; // the step its clock stopped in, 0 if it never did
    bool cheated = false;  // whether invulnerability was ever on
    bool steered = false;  // whether the marker ever moved
};

// Reads from the third line on, past the click in step 2: on the title timer0 is -1, which would
// pass for the end of a run. The two flags stay set once seen, so even a single step of
// invulnerability counts.
run_seen watch(const std::vector<json>& trace) {
    run_seen seen;
    for (std::size_t i = 2; i < trace.size(); ++i) {
        const json& t = trace[i];
        if (seen.ended == 0 && t.at("timer0").get<double>() < 0)
            seen.ended = static_cast<std::size_t>(t.at("step").get<double>());
        seen.cheated = seen.cheated || t.at("cheatmode").get<double>() != 0;
        // The marker of an unsteered run stays at 90, so one other angle anywhere is enough.
        seen.steered = seen.steered || t.at("player").at("angle_offset").get<double>() != 90;
    }
    return seen;
}

// A headless run of `steps` steps with the autopilot, started by a click at step 2.
std::vector<json> autopiloted(const std::string& name, const std::string& options, int steps) {
    const auto dir = temp_dir("autopilot-" + name);
    write_file(dir / "in.txt", "2 click play_button\n");
    const auto r =
        run_gyre("--headless --autopilot --steps " + std::to_string(steps) + " --data-dir " +
                 dir.string() + " --input " + (dir / "in.txt").string() + " --trace " +
                 (dir / "t.jsonl").string() + " " + options);
    // An ASSERT would not compile here, since it returns without a value. After a failure the
    // trace is still read, and the callers' checks go on with whatever it holds.
    EXPECT_EQ(r.status, 0) << r.output;
    return read_trace(dir / "t.jsonl");
}

// The parameter is an attack's name; it goes into both --only-attack and the folder's name.
class practice : public ::testing::TestWithParam<const char*> {};

TEST_P(practice, the_autopilot_survives_3000_steps_of_an_attack_without_invulnerability) {
    const auto trace =
        autopiloted(GetParam(), "--seed 5 --only-attack " + std::string(GetParam()), 3000);
    // Fails on a short trace before back() is used, which needs at least one line.
    ASSERT_EQ(trace.size(), 3000u);
    const run_seen seen = watch(trace);
    EXPECT_EQ(seen.ended, 0u) << "hit in step " << seen.ended;
    EXPECT_FALSE(seen.cheated);
    EXPECT_TRUE(seen.steered);
    // Sixty steps make a second and only full ones count: 2998 / 60 is 49.97, so 49.
    EXPECT_EQ(trace.back().at("seconds").get<double>(), 49); // 2998 steps since the click
}

// The aimed walls, the tightest of the fixed attacks, the emitters, a star.
INSTANTIATE_TEST_SUITE_P(attacks, practice,
                         ::testing::Values("att_basic_wall_spam", "att_flower_reverse_4",
                                           "att_galaxy_3", "att_star_01"));

TEST(autopilot, a_full_run_lasts_three_minutes_through_every_phase) {
    // That is 10802 steps: the click comes in step 2, and the 10800 after it make 180 full
    // seconds, the last one completed in the final step.
    const auto trace = autopiloted("full", "--seed 4", 3 * 60 * 60 + 2);
    const run_seen seen = watch(trace);
    EXPECT_EQ(seen.ended, 0u) << "hit in step " << seen.ended;
    EXPECT_FALSE(seen.cheated);
    EXPECT_EQ(trace.back().at("seconds").get<double>(), 180);
    EXPECT_EQ(trace.back().at("phase").get<double>(), 4);
}

// No input script is given, so nothing clicks the play button. The clock has to rest at -1 and the
// phase at 0 in each of the 600 steps, not just at the end.
TEST(autopilot, it_starts_no_run_by_itself) {
    const auto dir = temp_dir("autopilot-title");
    const auto r = run_gyre("--headless --autopilot --steps 600 --seed 5 --data-dir " +
                            dir.string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = read_trace(dir / "t.jsonl");
    ASSERT_EQ(trace.size(), 600u);
    for (const json& t : trace) {
        EXPECT_EQ(t.at("timer0").get<double>(), -1);
        EXPECT_EQ(t.at("phase").get<double>(), 0);
    }
}

TEST(autopilot, the_window_runs_with_it) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("autopilot-window");
    // The run ends by itself after 120 steps, and xvfb-run passes on the program's exit status, so
    // 0 speaks for both.
    const auto r =
        run_gyre("--autopilot --exit-after-steps 120 --seed 8 --data-dir " + dir.string(),
                 "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(analyse_attacks, prints_every_attack_survivable_from_every_start_and_exits_0) {
    const auto r = run_gyre("--analyse-attacks");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    // The first line holds the column titles and is taken off before the attacks are counted.
    std::getline(lines, line);
    EXPECT_NE(line.find("tightest clearance"), std::string::npos) << line;
    EXPECT_NE(line.find("narrowest band"), std::string::npos) << line;
    int attacks = 0;
    while (std::getline(lines, line)) {
        ++attacks;
        // Searching backwards from position 0 can match only at the start of the line. Since
        // standard error is mixed into the output, a stray message fails here too.
        EXPECT_EQ(line.rfind("att_", 0), 0u) << line;
        EXPECT_NE(line.find("every start"), std::string::npos) << line;
        EXPECT_NE(line.find(" px "), std::string::npos) << line;
    }
    // Counted against the built-in pack, so an attack left out of the table fails even when each
    // printed line is right.
    EXPECT_EQ(attacks, static_cast<int>(builtin_pack()->playable().size())) << r.output;
}

} // namespace
} // namespace gyre::testing
