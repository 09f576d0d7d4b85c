#include "e2e/support.h"
#include "pacing/frame_log.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace gyre::testing {
namespace {

// The record in a data folder's settings file, or -1 without one.
double saved_record(const std::filesystem::path& data) {
    const std::string text = read_file(data / "gamedata.ini");
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(hiscore\s*=\s*([0-9.]+))"))) return -1;
    return std::stod(m[1]);
}

TEST(window_run, a_script_plays_it_as_headless_and_the_frame_log_has_every_frame) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window-run");
    // A click starts a run; unsteered, the marker is hit ten seconds in, and the record is
    // saved: something only a run that really started does.
    write_file(dir / "in.txt", "2 click play_button\n");
    const std::string common = " --seed 8 --input " + (dir / "in.txt").string();
    constexpr int steps = 700;
    const auto headless =
        run_gyre("--headless --steps " + std::to_string(steps) + common + " --trace " +
                 (dir / "t.jsonl").string() + " --data-dir " + (dir / "headless").string());
    ASSERT_EQ(headless.status, 0) << headless.output;
    const double record = read_trace(dir / "t.jsonl").back().at("hiscore").get<double>();
    ASSERT_GT(record, 0) << "the script no longer makes a record in " << steps << " steps";

    const auto log = dir / "frames.log";
    const auto play_in_window = [&] {
        std::filesystem::remove_all(dir / "window");
        return run_gyre("--exit-after-steps " + std::to_string(steps) + common + " --frame-log " +
                            log.string() + " --data-dir " + (dir / "window").string(),
                        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    };
    auto windowed = play_in_window();
    // Two xvfb-run -a started at once can pick the same display, and one of them fails to
    // start its server: that is the test machine's doing, not the game's, and worth a retry.
    if (windowed.status != 0 && windowed.output.find("Xvfb failed to start") != std::string::npos)
        windowed = play_in_window();
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    EXPECT_EQ(saved_record(dir / "window"), record) << "the window run did not play as headless";

    const auto lines = parse_frame_log(read_file(log));
    ASSERT_TRUE(lines) << lines.error();
    ASSERT_GT(lines->size(), 100u);
    EXPECT_EQ(lines->front().ms, 0);
    EXPECT_EQ(lines->front().steps, 1) << "the first frame runs exactly one step";
    int stepped = 0;
    std::vector<double> intervals;
    for (std::size_t k = 0; k < lines->size(); ++k) {
        const frame_log_line& l = (*lines)[k];
        stepped += l.steps;
        ASSERT_GE(l.steps, 0) << k;
        ASSERT_GE(l.fraction, 0) << k;
        ASSERT_LE(l.fraction, 1) << k;
        if (k > 0) {
            ASSERT_GE(l.ms, (*lines)[k - 1].ms) << k;
            intervals.push_back(l.ms - (*lines)[k - 1].ms);
        }
    }
    EXPECT_EQ(stepped, steps) << "the log's steps are the steps the run made";
    // A line a frame as it is presented: the lines come about a display's refresh apart, not
    // in a batch.
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
    const double typical = intervals[intervals.size() / 2];
    EXPECT_GT(typical, 2);
    EXPECT_LT(typical, 40);
}

TEST(window_run, the_stats_page_from_the_pause_menu_keeps_the_ticks_and_draws_only_when_asked) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window-stats");
    // A run, paused; Stats chosen from the menu (two rows up from Resume, round the page),
    // and left again by the pad's B a few seconds later, back to the pause.
    write_file(dir / "in.txt",
               "2 click play_button\n60 key escape down\n61 key escape up\n70 key up down\n"
               "71 key up up\n74 key up down\n75 key up up\n80 key return down\n"
               "81 key return up\n400 pad b down\n401 pad b up\n");
    const auto log = dir / "frames.log";
    const auto play = [&] {
        return run_gyre("--exit-after-steps 500 --seed 8 --input " + (dir / "in.txt").string() +
                            " --frame-log " + log.string() + " --data-dir " + dir.string(),
                        "SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 1280x800x24'");
    };
    auto r = play();
    if (r.status != 0 && r.output.find("Xvfb failed to start") != std::string::npos) r = play();
    ASSERT_EQ(r.status, 0) << "the ticks stopped under the Stats page: " << r.output;
    const auto lines = parse_frame_log(read_file(log));
    ASSERT_TRUE(lines) << lines.error();
    int stepped = 0;
    for (const frame_log_line& l : *lines) stepped += l.steps;
    EXPECT_EQ(stepped, 500) << "every tick ran, and the log counts it";
    // The page stood still from about tick 85 to 400, and was not drawn again in them; the
    // play around it (some 185 ticks) was, a frame for every few ticks at the most even when
    // a loaded machine makes the game catch up.
    int at = 0, still = 0, around = 0;
    for (const frame_log_line& l : *lines) {
        at += l.steps;
        ++(at > 95 && at < 395 ? still : around);
    }
    EXPECT_LT(still, 30) << "the still page was drawn a frame a tick";
    EXPECT_GT(around, 185 / 5) << "the play around it was drawn";
}

TEST(window_run, a_signal_to_end_closes_the_window_at_once_and_keeps_the_record_shown) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window-term");
    // An invulnerable run that passes the stored record of 1 and is never hit; the game is
    // told to end in the middle of it, as a session's end or a service manager tells it.
    write_file(dir / "gamedata.ini", "[general]\nhiscore=1\n");
    write_file(dir / "in.txt", "2 click play_button\n3 key c down\n4 key c up\n");
    const std::string game = program() + " --exit-after-steps 100000 --input " +
                             (dir / "in.txt").string() + " --data-dir " + dir.string();
    const auto play = [&] {
        return run_command("SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 "
                           "1280x800x24' sh -c '" +
                           game + " & p=$!; sleep 8; kill -TERM $p; wait $p; echo status=$?'");
    };
    auto r = play();
    if (r.output.find("Xvfb failed to start") != std::string::npos) r = play();
    EXPECT_NE(r.output.find("status=0"), std::string::npos) << r.output;
    EXPECT_GE(saved_record(dir), 3) << "the record the run had set was lost";
}

} // namespace
} // namespace gyre::testing
