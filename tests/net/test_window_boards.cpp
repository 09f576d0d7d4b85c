// The boards in the game's window under Xvfb, against the real gyre-boards on a loopback port:
// a Daily run chosen on the title by its key is played from the ticket's seed, sent and stands
// on the board, and another player watches it to its end; a run that ends while the service is
// down waits in the outbox and goes when the game is started again; the death summary gives the
// run's places; "Delete my runs" takes the player off the board; a service that stalls or talks
// junk leaves the frames flowing and the run played here, with one line; boards that are off
// send nothing. What the window showed is read from its lines of text (--window-text).
#include "boards/kit/board_run.h"
#include "boards/kit/service.h"
#include "e2e/support.h"
#include "net/identity.h"
#include "net/loopback_service.h"
#include "net/outbox.h"
#include "pacing/frame_log.h"
#include "replay/replay.h"
#include <algorithm>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace gyre::net::testing {
namespace {

namespace e2e = gyre::testing;

// A window run of `steps` ticks over a data folder, playing an input script; the lines of
// text it showed are in shown_in(data).
e2e::run_result play(const std::filesystem::path& data, const std::string& script, int steps,
                     const std::string& more) {
    e2e::write_file(data / "in.txt", script);
    return e2e::run_in_window("--exit-after-steps " + std::to_string(steps) + " --data-dir " +
                              data.string() + " --input " + (data / "in.txt").string() +
                              " --window-text " + (data / "shown.txt").string() + " " + more);
}

// The lines of text a window run over the data folder showed, once each.
std::string shown_in(const std::filesystem::path& data) {
    return e2e::read_file(data / "shown.txt");
}

// Whether a window showed a line that is exactly `line`.
bool showed(const std::string& shown, const std::string& line) {
    return ("\n" + shown).find("\n" + line + "\n") != std::string::npos;
}

// An input script's taps of keys, ten ticks apart from tick `from`.
std::string taps(int from, std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) {
        s += std::to_string(from) + " key " + k + " down\n" + std::to_string(from + 1) + " key " +
             k + " up\n";
        from += 10;
    }
    return s;
}

// The outbox's entries of a data folder.
std::vector<outbox_entry> outbox_of(const std::filesystem::path& data) {
    return outbox(data).read_all().entries;
}

// A Daily run chosen on the title (key 1) four seconds in, of `steps` ticks in all (room for
// the unsteered run to end even if it starts late), against the boards at `url`. A game starting on
// a busy machine can take longer than that to fetch its tickets; without one the run is played and
// kept here alone, as the title says, and the game is played once more, choosing the run later.
e2e::run_result play_daily(const std::filesystem::path& data, int steps, const std::string& url) {
    auto r = play(data, taps(240, {"1"}), steps, "--boards-url " + url);
    const std::string local = "No Daily ticket from the online boards: this run is played and "
                              "kept here";
    if (r.status == 0 && outbox_of(data).empty() && showed(shown_in(data), local))
        r = play(data, taps(900, {"1"}), steps + 660, "--boards-url " + url);
    return r;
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

// Changes the replay the service keeps for a run, `from` to `to`, as a service gone wrong
// would serve it; whether the run's replay held `from`.
bool change_kept_replay(const std::filesystem::path& db, const std::string& run,
                        const std::string& from, const std::string& to) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(db.c_str(), &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> kept(raw, sqlite3_close);
    if (opened != SQLITE_OK) return false;
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_stmt* raw_statement = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "UPDATE runs SET replay = CAST(replace(CAST(replay AS TEXT), ?1, ?2) "
                           "AS BLOB) WHERE id = ?3 AND instr(CAST(replay AS TEXT), ?1) > 0",
                           -1, &raw_statement, nullptr) != SQLITE_OK)
        return false;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw_statement,
                                                                          sqlite3_finalize);
    sqlite3_bind_text(raw_statement, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw_statement, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw_statement, 3, run.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(raw_statement) == SQLITE_DONE && sqlite3_changes(raw) == 1;
}

class window_boards : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // A player made on the service by the test, as another game would.
    boards::kit::test_player player(const std::string& name) const {
        return boards::kit::make_player(boards::kit::client(server.port()), name);
    }

    // A run of a board ("daily", "all-time") sent to the service for a player, played from its
    // ticket with the autopilot steering its first `steered` steps; the service's answer.
    boards::kit::http_answer send_run(const boards::kit::test_player& p, const std::string& board,
                                      std::uint64_t steered) const {
        const boards::kit::client c(server.port());
        const auto t = boards::kit::take_ticket(c, p, board);
        boards::kit::board_play how;
        how.seed = std::stoull(t["seed"].get<std::string>());
        how.steered = steered;
        const std::string replay = boards::kit::record_board_run(how);
        EXPECT_FALSE(replay.empty());
        auto a = c.post("/v1/runs", boards::kit::run_body(board, t["ticket"], replay), p.token);
        EXPECT_EQ(a.status, 200) << a.text;
        return a;
    }

    // The data folder's player as the service made them, for a game going through the front.
    void keep_player(const std::filesystem::path& data, const std::string& name,
                     const boards::kit::test_player& p) const {
        identity who;
        who.name = name;
        who.set({front.url(), p.id, p.token});
        ASSERT_TRUE(save_identity(data, who).ok());
    }

    // A game over `data` opens the Stats page's Daily view (one to the left of the player's
    // own, round the views) and watches its top run, `run`, to its end; the lines it showed.
    // The window counts the replay's steps while it plays: it closes while the verdict shows.
    std::string watch_top_daily(const std::filesystem::path& data, const std::string& run) const {
        const auto kept = boards::kit::client(server.port()).get("/v1/runs/" + run + "/replay");
        EXPECT_EQ(kept.status, 200) << kept.text;
        const auto recorded = parse_replay(kept.text);
        EXPECT_TRUE(recorded.ok()) << (recorded ? "" : recorded.error());
        if (!recorded) return {};
        const auto watched =
            play(data,
                 "60 key s down\n61 key s up\n70 key left down\n71 key left up\n"
                 "150 key return down\n151 key return up\n",
                 static_cast<int>(std::max<std::uint64_t>(recorded->run_last + 120, 400)),
                 "--boards-url " + front.url());
        EXPECT_EQ(watched.status, 0) << watched.output;
        return shown_in(data);
    }

    // A board's entries as the service lists them.
    nlohmann::json entries(const std::string& board) const {
        const auto b = boards::kit::client(server.port()).get("/v1/boards/" + board);
        EXPECT_EQ(b.status, 200) << b.text;
        return b.json["entries"];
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
    const auto r = play_daily(data, 2400, front.url());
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

    // Another player's game lists it on the Stats page's Daily view and watches it from there
    // to its end.
    const auto other = e2e::temp_dir("window-boards-watch");
    const std::string seen = watch_top_daily(other, sent[0].answer.run);
    EXPECT_TRUE(showed(seen, "REPLAY")) << seen;
    EXPECT_TRUE(showed(seen, "Replay over: " + std::to_string(sent[0].score) + " s, as recorded"))
        << seen;
    EXPECT_FALSE(showed(seen, "Not as recorded")) << seen;
    const auto asked = front.requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "GET /v1/boards/daily?limit=20"), asked.end())
        << ::testing::PrintToString(asked);
    EXPECT_NE(
        std::find(asked.begin(), asked.end(), "GET /v1/runs/" + sent[0].answer.run + "/replay"),
        asked.end())
        << ::testing::PrintToString(asked);
    EXPECT_TRUE(outbox_of(other).empty()) << "watching sends no run";
}

// A run whose replay the service serves changed is watched to its end and shown for what it
// is: not as recorded.
TEST_F(window_boards, a_run_the_service_serves_changed_is_shown_not_as_recorded) {
    const auto sent = send_run(player("Other"), "daily", 0);
    const std::string run = sent.json["run"];
    const int score = sent.json["score"];
    ASSERT_TRUE(change_kept_replay(service_folder.path() / "b.db", run,
                                   "# score " + std::to_string(score) + "\n",
                                   "# score " + std::to_string(score + 5) + "\n"));
    const std::string seen = watch_top_daily(e2e::temp_dir("window-boards-changed"), run);
    EXPECT_TRUE(showed(seen, "REPLAY")) << seen;
    EXPECT_TRUE(showed(seen, "Not as recorded")) << seen;
    EXPECT_EQ(seen.find(", as recorded\n"), std::string::npos) << seen;
}

// The run ends while the service is down: it waits in the outbox, the summary says it goes
// once the boards can be reached, and the game closes. Started again with the service back,
// the game sends it, and its Stats page lists it on the day's board under the player's name.
TEST_F(window_boards, a_run_that_ends_while_the_service_is_down_is_sent_by_the_game_started_again) {
    const auto tickets = [&] {
        const auto asked = front.requests();
        return std::count(asked.begin(), asked.end(), "POST /v1/tickets");
    };
    // Key 1 five seconds in, once both tickets have been fetched and the front has gone down.
    // A loaded machine can be slow to take the Daily ticket's answer before the front goes
    // down; the run is then played here alone, as the title says, and the game is played once
    // more in a fresh folder, the front going down later.
    const std::string local = "No Daily ticket from the online boards: this run is played and "
                              "kept here";
    std::filesystem::path data;
    e2e::run_result r;
    for (int attempt = 0; attempt < 2; ++attempt) {
        data = e2e::temp_dir("window-boards-restart");
        if (attempt > 0) front.open();
        const auto before = tickets();
        auto first = std::async(std::launch::async, [&] {
            return play(data, taps(300, {"1"}), 1100, "--boards-url " + front.url());
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (tickets() < before + 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The All time ticket asked for second: the Daily one has come.
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 300 : 1500));
        front.close();
        r = first.get();
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_GE(tickets(), before + 2) << ::testing::PrintToString(front.requests());
        if (!(outbox_of(data).empty() && showed(shown_in(data), local))) break;
    }
    const auto waiting = outbox_of(data);
    ASSERT_EQ(waiting.size(), 1u) << r.output;
    EXPECT_EQ(waiting[0].state, entry_state::pending);
    EXPECT_EQ(waiting[0].board, board_kind::daily);
    EXPECT_GE(waiting[0].attempts, 1);
    EXPECT_TRUE(entries("daily").empty());
    EXPECT_TRUE(showed(shown_in(data), "Daily: sent once the boards can be reached"))
        << shown_in(data);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;

    front.open();
    const auto again = play(data, taps(300, {"s", "left"}), 600, "--boards-url " + front.url());
    ASSERT_EQ(again.status, 0) << again.output;
    const auto sent = outbox_of(data);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].state, entry_state::accepted) << sent[0].problem << again.output;
    const auto board = entries("daily");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["run"], sent[0].answer.run);
    EXPECT_EQ(board[0]["score"], waiting[0].score);
    std::string warning;
    const auto who = load_identity(data, warning);
    ASSERT_TRUE(who.ok()) << who.error();
    const std::string seen = shown_in(data);
    EXPECT_NE(seen.find(who->name), std::string::npos) << who->name << "\n" << seen;
    EXPECT_EQ(again.output, "") << "a launch that sent what waited says nothing";
}

// The death summary gives the run's place on its board and the player's on the other once the
// service answers: two players have done better today, one has an all-time run above the
// player's own.
TEST_F(window_boards, the_death_summary_gives_the_runs_places_once_the_service_answers) {
    const auto data = e2e::temp_dir("window-boards-rank");
    const auto me = player("Wren");
    keep_player(data, "Wren", me);
    send_run(me, "all-time", 0);
    send_run(player("Ahead"), "daily", 900);
    send_run(player("Further"), "daily", 1500);
    send_run(player("Best"), "all-time", 1500);
    const auto r = play_daily(data, 2400, front.url());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto sent = outbox_of(data);
    ASSERT_EQ(sent.size(), 1u) << r.output;
    ASSERT_EQ(sent[0].state, entry_state::accepted) << sent[0].problem << r.output;
    // The longer of the two runs sent today stands above the unsteered one; the places shown
    // are the ones the service answered.
    EXPECT_GE(sent[0].answer.rank, 2);
    const auto all_time = entries("all-time");
    int place = 0;
    for (std::size_t k = 0; k < all_time.size(); ++k)
        if (all_time[k]["name"] == "Wren") place = static_cast<int>(k) + 1;
    ASSERT_GT(place, 0) << all_time.dump();
    const std::string seen = shown_in(data);
    EXPECT_TRUE(showed(seen, "Daily #" + std::to_string(sent[0].answer.rank) +
                                 " \u00b7 All time #" + std::to_string(place)))
        << seen;
    EXPECT_EQ(r.output, "");
}

// "Delete my runs", chosen on the Online boards page and confirmed there, takes the player's
// runs off the service's boards and the player out of the data folder's file.
TEST_F(window_boards, delete_my_runs_takes_the_players_runs_off_the_boards_and_out_of_the_file) {
    const auto data = e2e::temp_dir("window-boards-delete");
    const auto me = player("Wren");
    keep_player(data, "Wren", me);
    send_run(me, "all-time", 0);
    send_run(me, "daily", 0);
    send_run(player("Other"), "daily", 0);
    ASSERT_EQ(entries("all-time").size(), 1u);
    ASSERT_EQ(entries("daily").size(), 2u);
    // The menu, up round to the Online boards row, down to "Delete my runs", up from "Keep
    // them" to "Delete them", then back out to the title.
    const auto r = play(data,
                        taps(60, {"escape", "up", "up", "up", "return", "down", "down", "down",
                                  "return", "up", "return"}) +
                            taps(400, {"escape", "escape"}),
                        600, "--boards-url " + front.url());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string seen = shown_in(data);
    EXPECT_TRUE(showed(seen, "Delete my runs?")) << seen;
    EXPECT_TRUE(entries("all-time").empty());
    const auto daily = entries("daily");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0]["name"], "Other");
    std::string warning;
    const auto who = load_identity(data, warning);
    ASSERT_TRUE(who.ok()) << who.error();
    EXPECT_EQ(who->on(front.url()), nullptr) << "the player is gone from the file";
    EXPECT_NE(seen.find("Your runs and your name are gone from"), std::string::npos) << seen;
    EXPECT_EQ(r.output, "");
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
        // A request on the frame path would hold a frame for a timeout of seconds, and one
        // each time the client tries again. The boards' own work in a frame is a few
        // microseconds; a disk busy with other builds can hold the frame of the run's end, which
        // writes the record, for a few hundred ms.
        const frame_gaps g = gaps_of(log);
        EXPECT_GT(g.frames, 600);
        EXPECT_LE(g.over_50, 1) << "longest " << g.longest << " ms";
        EXPECT_LT(g.longest, 500) << "a frame waited on the network";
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
