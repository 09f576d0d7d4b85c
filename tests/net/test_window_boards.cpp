// The boards in the game's window under Xvfb, against the real gyre-boards on a loopback port:
// a Daily run chosen on the title by its key is played from the ticket's seed, sent and stands
// on the board; a service that stalls or talks junk leaves the frames flowing and the run played
// here, with one line; boards that are off send nothing.
#include "boards/kit/service.h"
#include "e2e/support.h"
#include "net/identity.h"
#include "net/loopback_service.h"
#include "net/outbox.h"
#include "pacing/frame_log.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace gyre::net::testing {
namespace {

namespace e2e = gyre::testing;

// A window run of `steps` ticks over a data folder, playing an input script.
e2e::run_result play(const std::filesystem::path& data, const std::string& script, int steps,
                     const std::string& more) {
    e2e::write_file(data / "in.txt", script);
    return e2e::run_in_window("--exit-after-steps " + std::to_string(steps) + " --data-dir " +
                              data.string() + " --input " + (data / "in.txt").string() + " " +
                              more);
}

// The outbox's entries of a data folder.
std::vector<outbox_entry> outbox_of(const std::filesystem::path& data) {
    return outbox(data).read_all().entries;
}

// The gaps between frames presented, after the first second.
struct frame_gaps {
    double longest = 0;
    int over_50 = 0; ///< gaps of more than 50 ms
    int frames = 0;
};
frame_gaps gaps_of(const std::filesystem::path& log) {
    const auto lines = parse_frame_log(e2e::read_file(log));
    EXPECT_TRUE(lines.ok());
    frame_gaps g;
    if (!lines) return g;
    for (std::size_t k = 1; k < lines->size(); ++k) {
        if ((*lines)[k].ms <= 1000) continue;
        const double gap = (*lines)[k].ms - (*lines)[k - 1].ms;
        g.longest = std::max(g.longest, gap);
        g.over_50 += gap > 50;
        ++g.frames;
    }
    return g;
}

class window_boards : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    boards::kit::temp_folder service_folder;
    boards::kit::boards_process server{"sqlite:" + (service_folder.path() / "b.db").string()};
    loopback_service front{server.port()};
};

// Key 1 on the title a second in: the Daily run starts at once and, unsteered, ends in a hit
// within the ticks; the summary's line stays until the window closes.
constexpr const char* daily_script = "60 key 1 down\n61 key 1 up\n";

TEST_F(window_boards, a_daily_run_chosen_on_the_title_is_sent_and_stands_on_the_board) {
    const auto data = e2e::temp_dir("window-boards-daily");
    // Four seconds on the title first, so a machine busy with other builds has had the time
    // to bring the ticket the Daily run starts from.
    const auto r =
        play(data, "240 key 1 down\n241 key 1 up\n", 1500, "--boards-url " + front.url());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto sent = outbox_of(data);
    ASSERT_EQ(sent.size(), 1u) << r.output;
    EXPECT_EQ(sent[0].board, board_kind::daily);
    EXPECT_EQ(sent[0].state, entry_state::accepted) << sent[0].problem << r.output;
    const auto board = boards::kit::client(server.port()).get("/v1/boards/daily");
    ASSERT_EQ(board.status, 200) << board.text;
    ASSERT_EQ(board.json["entries"].size(), 1u) << board.text;
    EXPECT_EQ(board.json["entries"][0]["run"], sent[0].answer.run);
    EXPECT_EQ(board.json["entries"][0]["score"], sent[0].score);
    // The run is kept here too, as every run is.
    EXPECT_NE(e2e::read_file(data / "history.csv").find('\n'), std::string::npos);
    EXPECT_EQ(r.output, "") << "a run that went well says nothing";

    // Another player's game lists it on the Stats page's Daily view (one to the left of the
    // player's own, round the views) and watches it from there.
    const auto other = e2e::temp_dir("window-boards-watch");
    const auto watched = play(other,
                              "60 key s down\n61 key s up\n70 key left down\n71 key left up\n"
                              "150 key return down\n151 key return up\n",
                              300, "--boards-url " + front.url());
    ASSERT_EQ(watched.status, 0) << watched.output;
    const auto asked = front.requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "GET /v1/boards/daily?limit=20"), asked.end())
        << ::testing::PrintToString(asked);
    EXPECT_NE(
        std::find(asked.begin(), asked.end(), "GET /v1/runs/" + sent[0].answer.run + "/replay"),
        asked.end())
        << ::testing::PrintToString(asked);
    EXPECT_TRUE(outbox_of(other).empty()) << "watching sends no run";
}

TEST_F(window_boards, a_stalling_or_junk_service_leaves_the_frames_flowing_and_the_run_here) {
    for (behaviour b : {behaviour::stall, behaviour::junk}) {
        SCOPED_TRACE(static_cast<int>(b));
        front.set(b);
        const auto data = e2e::temp_dir("window-boards-broken");
        const auto log = data / "frames.log";
        // Played locally, the run's world begins from the fixed seed, whose unsteered run ends
        // in a hit well within the ticks.
        const auto r =
            play(data, daily_script, 1200,
                 "--seed 8 --boards-url " + front.url() + " --frame-log " + log.string());
        ASSERT_EQ(r.status, 0) << r.output;
        // A request on the frame path would hold a frame for its whole timeout (seconds); a
        // machine busy with other builds may hold one now and then for a few tens of ms.
        const frame_gaps g = gaps_of(log);
        EXPECT_GT(g.frames, 600);
        EXPECT_LE(g.over_50 * 100, g.frames) << "longest " << g.longest << " ms";
        EXPECT_LT(g.longest, 1500) << "a frame waited on the network";
        // No ticket came: the run was played and kept here alone, and said in one line.
        EXPECT_TRUE(outbox_of(data).empty());
        EXPECT_NE(e2e::read_file(data / "history.csv").find('\n'), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST_F(window_boards, boards_that_are_off_send_nothing) {
    const auto data = e2e::temp_dir("window-boards-off");
    e2e::write_file(data / "gamedata.ini", "[boards]\nenabled=0\nurl=" + front.url() + "\n");
    const auto r =
        play(data, std::string(daily_script) + "100 key return down\n101 key return up\n", 600, "");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(front.connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(data / outbox_folder));
    EXPECT_FALSE(std::filesystem::exists(data / identity_file_name));
}

} // namespace
} // namespace gyre::net::testing
