// The attract mode of the real program: headless with --attract, and in a window, where an
// idle title always plays demos.
#include "e2e/support.h"
#include "support/png_picture.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre::testing {
namespace {

// The settings file a player has: a record, the sound on, an option.
const char* const players_file = "[general]\nhiscore=5\nsound=0\n\n[options]\nvolume=80\n";

// The lines of a file, as written.
std::vector<std::string> lines_of(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(p));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Searches the raw text, so it depends on the trace writing this field without a space after the
// colon.
bool is_demo(const std::string& line) {
    return line.find("\"demo\":true") != std::string::npos;
}

// Splits one traced run into demo lines and game lines, then compares the game lines with a second
// run that had no demo. The demo takes 299 of the 1800 ticks, so the second run is given the
// remaining 1501 steps. The seed and the options in `common` must be the same for both, or the
// lines would differ for other reasons.
TEST(attract, an_idle_headless_title_plays_a_demo_that_leaves_the_game_and_its_file_as_they_stood) {
    const auto dir = temp_dir("attract");
    // Each run gets its own copy of the settings, so nothing the first one saves can reach the
    // second.
    const auto data = dir / "data", plain_data = dir / "plain";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(plain_data);
    write_file(data / "gamedata.ini", players_file);
    write_file(plain_data / "gamedata.ini", players_file);
    // R held ends the demo; held on, it would restart the title's field.
    write_file(dir / "in.txt", "1500 key r down\n1510 key r up\n");
    const std::string common = " --headless --seed 9 --trace-entities";
    const auto r =
        run_gyre("--attract --steps 1800" + common + " --data-dir " + data.string() + " --input " +
                 (dir / "in.txt").string() + " --trace " + (dir / "attract.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto traced = lines_of(dir / "attract.jsonl");
    ASSERT_EQ(traced.size(), 1800u);
    std::vector<std::string> game;
    double demo_seconds = 0;
    for (std::size_t i = 0; i < traced.size(); ++i) {
        const json line = json::parse(traced[i]);
        // Tick 1500, in which R goes down, already counts as game again.
        const bool demo = i >= 1200 && i < 1499; // ticks 1201 to 1499
        EXPECT_EQ(is_demo(traced[i]), demo) << "tick " << i + 1;
        EXPECT_FALSE(line.contains("paused")) << "tick " << i + 1;
        if (!demo) {
            game.push_back(traced[i]);
            continue;
        }
        EXPECT_EQ(line.at("step").get<double>(), 1200) << "the world waits at its step";
        EXPECT_EQ(line.at("tick").get<double>(), static_cast<double>(i + 1));
        // The demo counts its own steps from 1: i = 1200 gives 1, and i = 1498 gives 299.
        EXPECT_EQ(line.at("demo_step").get<double>(), static_cast<double>(i - 1199));
        demo_seconds = line.at("demo_seconds").get<double>();
    }
    // Holds the value of the last demo line. At 60 ticks a second 299 ticks are just under five
    // seconds, so 3 leaves some room for the start.
    EXPECT_GE(demo_seconds, 3) << "the demo's run started and lasted";
    // The same game without --attract, as many steps: every line the same.
    const auto plain = run_gyre("--steps " + std::to_string(game.size()) + common + " --data-dir " +
                                plain_data.string() + " --trace " + (dir / "plain.jsonl").string());
    ASSERT_EQ(plain.status, 0) << plain.output;
    const auto expected = lines_of(dir / "plain.jsonl");
    // The loop below indexes both lists by the length of the first, so the lengths must match
    // before it starts.
    ASSERT_EQ(game.size(), expected.size());
    for (std::size_t i = 0; i < game.size(); ++i)
        ASSERT_EQ(game[i], expected[i]) << "step " << i + 1;
    EXPECT_EQ(read_file(data / "gamedata.ini"), players_file);
}

TEST(attract, a_demo_nobody_ends_gives_the_title_back_after_its_minute_and_the_count_starts_again) {
    const auto dir = temp_dir("attract_minute");
    write_file(dir / "gamedata.ini", players_file);
    // The click and the minute of the run, then twenty seconds of title, then the next demo.
    const std::uint64_t first_end = 1200 + 2 + 3600;
    // first_end is 4802, so the run has 6012 ticks: title up to 1200, demo up to 4802, title again
    // up to 6002, and then ten ticks of a second demo.
    const auto r =
        run_gyre("--attract --headless --steps " + std::to_string(first_end + 1210) +
                 " --seed 4 --data-dir " + dir.string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto traced = lines_of(dir / "t.jsonl");
    for (std::size_t i = 0; i < traced.size(); ++i) {
        const std::uint64_t tick = i + 1;
        const bool demo = (tick > 1200 && tick <= first_end) || tick > first_end + 1200;
        ASSERT_EQ(is_demo(traced[i]), demo) << "tick " << tick << ": " << traced[i];
    }
    // Ticks count from 1 and the list from 0, so this is tick 4802, the last one of the first
    // demo.
    const json last_of_first = json::parse(traced[first_end - 1]);
    EXPECT_EQ(last_of_first.at("demo_seconds").get<double>(), 60) << traced[first_end - 1];
    EXPECT_EQ(json::parse(traced.back()).at("demo_step").get<double>(), 10);
    EXPECT_EQ(read_file(dir / "gamedata.ini"), players_file);
}

// 1500 steps go well past the 1200 idle ticks after which the runs with --attract begin a demo.
// The last line's step equals the number of lines, which shows that the world never stood still.
TEST(attract, a_plain_headless_run_never_plays_a_demo) {
    const auto dir = temp_dir("attract_off");
    const auto r = run_gyre("--headless --steps 1500 --seed 4 --data-dir " + dir.string() +
                            " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto traced = lines_of(dir / "t.jsonl");
    ASSERT_EQ(traced.size(), 1500u);
    for (const auto& line : traced) ASSERT_FALSE(is_demo(line)) << line;
    EXPECT_EQ(json::parse(traced.back()).at("step").get<double>(), 1500);
}

// No --attract is passed, since a window plays demos without it. The run ends 60 steps after the
// 1200 idle ones, so that the picture shows a demo.
TEST(attract, an_idle_window_shows_the_demo_labelled_and_writes_no_settings) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("attract_window");
    const auto shot = dir / "window.png";
    const auto r = run_gyre("--exit-after-steps 1260 --seed 8 --window-shot " + shot.string() +
                                " --data-dir " + dir.string(),
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    const picture p = load_picture(shot);
    // The picture must have the width of the virtual screen before the fixed points below mean
    // anything.
    ASSERT_EQ(p.w(), 1280) << "no window picture";
    // The label's dark panel in the top left corner, below its two lines of text.
    for (const auto& [x, y] : {std::pair{40, 126}, std::pair{300, 126}, std::pair{180, 40}}) {
        const SDL_Color c = p.at(x, y);
        // The three channels together must stay under 180: a grey of 59 adds up to 177 and passes,
        // a grey of 60 does not.
        EXPECT_LT(c.r + c.g + c.b, 3 * 60) << x << "," << y;
    }
    // The folder started empty and the test puts no settings there, so a file found here would
    // have come from the run.
    EXPECT_FALSE(std::filesystem::exists(dir / "gamedata.ini"));
}

} // namespace
} // namespace gyre::testing
