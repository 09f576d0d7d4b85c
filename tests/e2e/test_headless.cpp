/*
 * Plays whole games without a window, from a fixed seed and an input script, and judges them by
 * the trace, which holds one JSON line per step. Each test writes its script into a temporary
 * folder, runs the program, checks the status and then reads the trace back. Steps count from 1
 * and the trace from 0, so the line of step n is at index n - 1. Because equal seed and input give
 * an equal run, a test can learn from one run when the marker dies and build the script of a
 * second run around that step.
 */
#include "e2e/support.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

// Follows the marker's angle from its resting value of 90 through a press that is ignored, a turn
// left and a turn right, each step held being worth 1.
TEST(headless, trace_shows_the_marker_steered_after_the_start_click) {
    const auto dir = temp_dir("steer");
    // The play button fades out over 51 steps, during which steering is locked.
    write_file(dir / "in.txt", "# start a run, then steer\n"
                               "2 click play_button\n"
                               "10 key left down   # locked: the button is still fading\n"
                               "20 key left up\n"
                               "60 key left down\n"
                               "90 key left up\n"
                               "100 key right down\n"
                               "105 key right up\n");
    const auto r = run_gyre("--headless --steps 120 --seed 3 --data-dir " + dir.string() +
                            " --input " + (dir / "in.txt").string() + " --trace " +
                            (dir / "t.jsonl").string() + " --only-attack att_basic_split");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = read_trace(dir / "t.jsonl");
    // One line per step, with the same count as --steps; the indexing below relies on it.
    ASSERT_EQ(trace.size(), 120u);
    auto angle = [&](int step) {
        return trace[static_cast<std::size_t>(step - 1)]
            .at("player")
            .at("angle_offset")
            .get<double>();
    };
    EXPECT_EQ(trace[0].at("step").get<double>(), 1);
    // The left key was held from step 10 to 20, while steering was locked, so the angle hasn't
    // moved.
    EXPECT_DOUBLE_EQ(angle(30), 90);
    // Left is held in steps 60 to 89, the release at 90 no longer counting: 90 + 30 = 120.
    EXPECT_DOUBLE_EQ(angle(89), 120);
    EXPECT_DOUBLE_EQ(angle(99), 120);
    // Right is held in steps 100 to 104, five steps: 120 - 5 = 115.
    EXPECT_DOUBLE_EQ(angle(110), 115);
    EXPECT_EQ(trace[1].at("timer0").get<double>(), 60); // the click started the clock
    EXPECT_EQ(trace[1].at("phase").get<double>(), 1);
    for (const char* key :
         {"seconds", "hiscore", "cheatmode", "current_palette", "counts", "created", "sounds",
          "master_volume", "sphere", "attack", "attack_position", "attack_running", "can_attack"})
        EXPECT_TRUE(trace[0].contains(key)) << key;
    EXPECT_EQ(trace[0].at("counts").at("camera").get<double>(), 1);
    EXPECT_EQ(trace[0].at("counts").at("hexagon_particle").get<double>(), 96);
}

// Compares the two traces as raw text with the entities included, so any drift in the random
// numbers or in the order of updates shows.
TEST(headless, same_seed_and_input_give_the_same_trace) {
    const auto dir = temp_dir("repeat");
    write_file(dir / "in.txt", "2 click play_button\n70 key right down\n300 key right up\n");
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // A fresh settings folder each: a record saved by the first run must not reach the second.
        const std::string n = std::to_string(i);
        const auto data = dir / ("data" + n);
        const auto file = dir / ("t" + n + ".jsonl");
        const auto r = run_gyre("--headless --steps 600 --seed 99 --trace-entities --data-dir " +
                                data.string() + " --input " + (dir / "in.txt").string() +
                                " --trace " + file.string());
        ASSERT_EQ(r.status, 0) << r.output;
        traces[i] = read_file(file);
    }
    // Two empty files would be equal, so the trace must hold something first.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the two traces differ";
}

// The step in which the run of a trace ended (the sphere back in phase 0), or 0.
std::size_t death_step(const std::vector<json>& trace) {
    // Starts at 1 because each line is compared with the one before it. A phase of 0 before the
    // run has started isn't an end, since the earlier line must be above 0. An empty trace gives
    // 0.
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace[i - 1].at("phase").get<double>() > 0 && trace[i].at("phase").get<double>() == 0)
            return static_cast<std::size_t>(trace[i].at("step").get<double>());
    return 0;
}

// The first run finds the step of death and checks the saved record. The second repeats it with R
// and Backspace added after that step, to check the restart and the way out.
TEST(headless, a_run_survives_under_c_dies_without_it_and_saves_its_record) {
    const auto dir = temp_dir("life");
    // Invulnerable for the first ten seconds, then on our own with the marker standing still.
    const std::string script = "2 click play_button\n"
                               "3 key c down\n4 key c up\n"
                               "600 key c down\n601 key c up\n";
    write_file(dir / "in.txt", script);
    const auto r = run_gyre("--headless --steps 4000 --seed 11 --data-dir " + (dir / "a").string() +
                            " --input " + (dir / "in.txt").string() + " --trace " +
                            (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = read_trace(dir / "t.jsonl");
    const std::size_t died = death_step(trace);
    // C is switched off at step 600, so a death up to 601 would mean that it didn't protect. A
    // result of 0, no death at all, fails here too and never reaches the index died - 1 below.
    ASSERT_GT(died, 601u) << "the run ended while C was on";
    // Index died - 1 is the line of the death step itself, and index died the step after it, where
    // the clock has stopped and the play button is back.
    const auto& at_death = trace[died - 1];
    const double score = at_death.at("seconds").get<double>();
    EXPECT_GE(score, 10);
    EXPECT_EQ(at_death.at("hiscore").get<double>(), score);
    EXPECT_EQ(trace[died].at("timer0").get<double>(), -1) << "the clock stopped";
    EXPECT_EQ(trace[died].at("counts").at("play_button").get<double>(), 1);
    // The record went into the settings file in the steps after the death.
    const std::string saved = read_file(dir / "a" / "gamedata.ini");
    EXPECT_NE(saved.find("hiscore"), std::string::npos) << saved;
    // The fraction is cut off and the whole seconds are sought as text: a score of 12.5 would be
    // looked for as 12.
    EXPECT_NE(saved.find(std::to_string(static_cast<int>(score))), std::string::npos) << saved;

    // The same run again, then R some steps after the death and Backspace a while later.
    write_file(dir / "in2.txt", script + std::to_string(died + 30) + " key r down\n" +
                                    std::to_string(died + 31) + " key r up\n" +
                                    std::to_string(died + 90) + " key backspace down\n");
    // A data folder of its own keeps the first run's record out, so both runs begin from the same
    // state.
    const auto again = run_gyre("--headless --steps 4000 --seed 11 --data-dir " +
                                (dir / "b").string() + " --input " + (dir / "in2.txt").string() +
                                " --trace " + (dir / "t2.jsonl").string());
    ASSERT_EQ(again.status, 0) << again.output;
    const auto trace2 = read_trace(dir / "t2.jsonl");
    // The second script adds its lines after step died, so everything up to the death must repeat.
    // The steps chosen for R and Backspace depend on that.
    ASSERT_EQ(death_step(trace2), died) << "the same seed and input give the same run";
    // The run was asked for 4000 steps, so the shorter trace proves that the key ended it.
    EXPECT_EQ(trace2.size(), died + 90) << "Backspace ends the program in its step";
    // After R the field is the launch field again, the record read back from the file.
    const auto& restarted = trace2[died + 31];
    EXPECT_EQ(restarted.at("seconds").get<double>(), 0);
    EXPECT_EQ(restarted.at("hiscore").get<double>(), score);
    EXPECT_EQ(restarted.at("phase").get<double>(), 0);
    for (const char* kind :
         {"camera", "evilsphere", "player", "sound_option", "play_button", "playbutton_bg"})
        EXPECT_EQ(restarted.at("counts").at(kind).get<double>(), 1) << kind;
    EXPECT_EQ(restarted.at("counts").at("hexagon_particle").get<double>(), 96);
    // The marker is back at its launch angle of 90.
    EXPECT_EQ(restarted.at("player").at("angle_offset").get<double>(), 90);
}

} // namespace
} // namespace gyre::testing
