// Replays in a real window under Xvfb: watched to the end and left, the record run offered on
// the title, and nothing of a watched replay written into the data folder.
#include "e2e/support.h"
#include "support/png_picture.h"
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
