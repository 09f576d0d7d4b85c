// Replays in a real window under Xvfb: watched to the end and left, the record run offered on
// the title, and nothing of a watched replay written into the data folder.
#include "e2e/support.h"
#include "support/png_picture.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

const char* const window_env = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'";

// A practice run of the wall spam on seed 3 that stands still: hit at step 200 with 3 seconds.
const std::string practice = "# gyre-replay 1\n# version 0.1.0\n# seed 3\n# run 2 200\n"
                             "# score 3\n# only-attack att_basic_wall_spam\n"
                             "# stored general hiscore 1\n# stored general sound 0\n"
                             "1 button down\n2 pointer 2000 2975\n2 button up\n# end\n";

bool have_xvfb() {
    return std::system("command -v xvfb-run > /dev/null") == 0;
}

// The mean brightness of a rectangle of the picture.
double brightness(const picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const SDL_Color c = p.at(x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    return n ? sum / n : 0;
}

TEST(replay_window, a_replay_plays_to_its_end_and_leaves_having_written_nothing) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("replay-window");
    write_file(dir / "practice.gyre-replay", practice);
    const auto data = dir / "data";
    const auto r = run_gyre("--replay " + (dir / "practice.gyre-replay").string() + " --data-dir " +
                                data.string(),
                            window_env);
    EXPECT_EQ(r.status, 0) << r.output;
    // The data folder is made for the game, but a replay watched puts nothing in it.
    ASSERT_TRUE(fs::exists(data));
    EXPECT_TRUE(fs::is_empty(data)) << fs::directory_iterator(data)->path();
}

// The lines of a text, each with its newline.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1);
        out.push_back(text.substr(at, end + 1 - at));
        at = end + 1;
    }
    return out;
}

TEST(replay_window, a_scripted_play_in_the_window_is_kept_and_replays_step_for_step) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window-record");
    const auto data = dir / "data";
    // A run of seed 5, steered left then right, hit before the window closes.
    write_file(dir / "in.txt", "2 click play_button\n60 key left down\n200 key left up\n"
                               "220 key right down\n420 key right up\n");
    const std::string play = "--seed 5 --input " + (dir / "in.txt").string();
    const auto r =
        run_gyre(play + " --exit-after-steps 420 --data-dir " + data.string(), window_env);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const auto last = data / "replays" / "last.gyre-replay";
    ASSERT_TRUE(fs::exists(last));
    EXPECT_EQ(read_file(last), read_file(data / "replays" / "best.gyre-replay"))
        << "the first run is the record";

    // The same script headless, and the kept replay headless: step for step the same.
    const auto headless =
        run_gyre(play + " --headless --steps 420 --data-dir " + (dir / "a").string() + " --trace " +
                 (dir / "play.jsonl").string() + " --trace-entities");
    ASSERT_EQ(headless.status, 0) << headless.output;
    const auto watched =
        run_gyre("--headless --replay " + last.string() + " --data-dir " + (dir / "b").string() +
                 " --trace " + (dir / "replay.jsonl").string() + " --trace-entities");
    ASSERT_EQ(watched.status, 0) << watched.output;
    const auto played = lines_of(read_file(dir / "play.jsonl"));
    const auto replayed = lines_of(read_file(dir / "replay.jsonl"));
    ASSERT_GT(replayed.size(), 60u);
    ASSERT_LT(replayed.size(), played.size()) << "the replay ends at the run's hit";
    for (std::size_t i = 0; i < replayed.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << i;
    const auto trace = read_trace(dir / "replay.jsonl");
    EXPECT_EQ(trace.back().at("phase").get<double>(), 0) << "hit in the last step";
    const double score = trace.back().at("seconds").get<double>();

    // The replay's header and the history's line tell the same run.
    const std::string text = read_file(last);
    EXPECT_NE(text.find("# seed 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# run 2 " + std::to_string(replayed.size()) + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("# score " + std::to_string(static_cast<int>(score)) + "\n"),
              std::string::npos)
        << text;
    const auto history = lines_of(read_file(data / "history.csv"));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0], "time,score,phase,attack,seed,steps,invulnerable,pack\n");
    const std::string tail = "," + std::to_string(static_cast<int>(score)) + ",";
    EXPECT_NE(history[1].find(tail), std::string::npos) << history[1];
    EXPECT_NE(history[1].find(",5," + std::to_string(replayed.size() - 2) + ",0,gyre\n"),
              std::string::npos)
        << history[1];
}

TEST(replay_window, a_watched_replay_says_it_is_one) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("replay-shot");
    write_file(dir / "practice.gyre-replay", practice);
    const auto shot = dir / "replay.png";
    const auto r = run_gyre("--replay " + (dir / "practice.gyre-replay").string() +
                                " --exit-after-steps 100 --window-shot " + shot.string() +
                                " --data-dir " + (dir / "data").string(),
                            window_env);
    ASSERT_EQ(r.status, 0) << r.output;
    const picture p = load_picture(shot);
    ASSERT_TRUE(p.s) << "no window picture";
    // The tag's dark box at the top right, with light letters in it: 1280x720 is half the
    // overlay's units.
    int light = 0, dark = 0;
    for (int y = 20; y < 58; ++y)
        for (int x = 1102; x < 1248; ++x) {
            const SDL_Color c = p.at(x, y);
            if (c.r > 220 && c.g > 220 && c.b > 220) ++light;
            if (c.r + c.g + c.b < 200) ++dark;
        }
    EXPECT_GT(light, 200) << "no letters";
    EXPECT_GT(dark, 1000) << "no box";
}

TEST(replay_window, the_title_offers_the_record_run_only_when_its_replay_is_there) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("title-links");
    double watch_box[2] = {0, 0}, stats_box[2] = {0, 0};
    for (int with = 0; with < 2; ++with) {
        const auto data = dir / ("data" + std::to_string(with));
        fs::create_directories(data / "replays");
        if (with) write_file(data / "replays" / "best.gyre-replay", practice);
        const auto shot = dir / ("title" + std::to_string(with) + ".png");
        const auto r = run_gyre("--exit-after-steps 20 --seed 8 --window-shot " + shot.string() +
                                    " --data-dir " + data.string(),
                                window_env);
        ASSERT_EQ(r.status, 0) << r.output;
        const picture p = load_picture(shot);
        ASSERT_TRUE(p.s) << "no window picture";
        // Inside each box's left edge, against the field just above the boxes.
        const double field = brightness(p, 30, 610, 570, 630);
        stats_box[with] = field - brightness(p, 30, 655, 40, 685);
        watch_box[with] = field - brightness(p, 167, 655, 177, 685);
    }
    EXPECT_GT(stats_box[0], 60) << "the Stats link is always there";
    EXPECT_GT(stats_box[1], 60);
    EXPECT_LT(std::abs(watch_box[0]), 30) << "no record run to watch";
    EXPECT_GT(watch_box[1], 60) << "the record run to watch";
}

} // namespace
} // namespace gyre::testing
