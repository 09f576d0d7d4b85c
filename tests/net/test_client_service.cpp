// The boards client against the real gyre-boards on a loopback port: a board run is accepted
// and stands on the board; a run waits in the outbox while the service is down and is accepted
// once it is back, across a restart of the game; a service that stalls, talks junk or cuts its
// answer off costs bounded waits and one line, and loses nothing; boards that are off send not
// a byte; a deleted player's runs leave the board.
#include "net/client_fixture.h"
#include "net/outbox.h"
#include <fstream>
#include <sstream>

namespace gyre::net::testing {
namespace {

using namespace std::chrono_literals;

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int score_of(const std::string& replay_file) {
    return parse_replay(replay_file).value().score;
}

// The decision on a ticket, once it comes (each event is taken).
std::optional<run_answer> answer_for(boards_client& c, const std::string& ticket_id,
                                     std::chrono::milliseconds limit) {
    std::optional<run_answer> got;
    eventually(
        [&] {
            for (auto& e : c.take_events())
                if (auto* a = std::get_if<answer_came>(&e); a && a->ticket == ticket_id)
                    got = a->answer;
            return got.has_value();
        },
        limit);
    return got;
}

// The entry of a ticket as the outbox's file holds it.
std::optional<outbox_entry> entry_on_disk(const std::filesystem::path& data,
                                          const std::string& ticket_id) {
    for (const outbox_entry& e : outbox(data).read_all().entries)
        if (e.ticket == ticket_id) return e;
    return std::nullopt;
}

TEST_F(client_test, a_board_run_is_accepted_and_stands_on_the_board_under_the_players_name) {
    auto c = client();
    ASSERT_EQ(c->set_name("Ada"), "");
    const ticket t = ready_ticket(*c, board_kind::all_time);
    ASSERT_FALSE(t.id.empty());
    const std::string run = board_run(t);
    c->submit(t, run, score_of(run));
    const auto a = answer_for(*c, t.id, 15s);
    ASSERT_TRUE(a) << lines.text();
    EXPECT_TRUE(a->accepted) << a->message;
    EXPECT_EQ(a->rank, 1);
    EXPECT_EQ(a->score, score_of(run));

    const std::uint64_t asked = c->ask_board(board_kind::all_time, 20);
    std::optional<board_page> page;
    ASSERT_TRUE(eventually(
        [&] {
            for (auto& e : c->take_events())
                if (auto* p = std::get_if<page_came>(&e); p && p->ask == asked) page = p->page;
            return page.has_value();
        },
        10s));
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].run, a->run);
    EXPECT_EQ(page->entries[0].name, "Ada");
    EXPECT_EQ(page->entries[0].score, a->score);

    // Its neighbourhood is itself; its replay is the one sent, byte for byte.
    const std::uint64_t near = c->ask_around(board_kind::all_time, 5);
    const std::uint64_t watch = c->ask_replay(a->run);
    std::optional<neighbourhood> around;
    std::optional<std::string> replay;
    ASSERT_TRUE(eventually(
        [&] {
            for (auto& e : c->take_events()) {
                if (auto* n = std::get_if<around_came>(&e); n && n->ask == near) around = n->near;
                if (auto* r = std::get_if<replay_came>(&e); r && r->ask == watch) replay = r->text;
            }
            return around && replay;
        },
        10s));
    EXPECT_EQ(around->entry.run, a->run);
    EXPECT_TRUE(around->above.empty());
    EXPECT_EQ(*replay, run);

    // The outbox keeps the decision, and lets go of the replay the service now keeps.
    const auto kept = entry_on_disk(data.path(), t.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->state, entry_state::accepted);
    EXPECT_EQ(kept->answer.run, a->run);
    EXPECT_TRUE(kept->replay.empty());
    EXPECT_EQ(c->status().pending, 0);

    // The token lies in boards-player alone, which is the owner's: never in a line said.
    std::string warning;
    const auto player = load_identity(data.path(), warning);
    ASSERT_TRUE(player.ok());
    const service_player* p = player->on(address().text);
    ASSERT_TRUE(p);
    EXPECT_EQ(lines.text().find(p->token), std::string::npos);
    EXPECT_EQ(std::filesystem::status(data.path() / identity_file_name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const auto& f : std::filesystem::recursive_directory_iterator(data.path())) {
        if (f.is_regular_file() && f.path().filename() != identity_file_name) {
            EXPECT_EQ(file_text(f.path()).find(p->token), std::string::npos) << f.path();
        }
    }
}

TEST_F(client_test, a_run_waits_in_the_outbox_while_the_service_is_down_and_goes_once_it_is_back) {
    ticket t;
    std::string run;
    {
        auto c = client();
        t = ready_ticket(*c, board_kind::daily);
        ASSERT_FALSE(t.id.empty());
        front.close();
        run = board_run(t);
        c->submit(t, run, score_of(run));
        // Tried and tried again: each try finds nothing listening, and one line says so.
        ASSERT_TRUE(eventually(
            [&] {
                const auto e = entry_on_disk(data.path(), t.id);
                return e && e->attempts >= 3;
            },
            10s))
            << lines.text();
        EXPECT_EQ(lines.count(), 1u) << lines.text();
        EXPECT_FALSE(c->status().problem.empty());
        EXPECT_EQ(c->status().pending, 1);
    } // the game closes with the run still waiting
    const auto waiting = entry_on_disk(data.path(), t.id);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->state, entry_state::pending);
    EXPECT_EQ(waiting->replay, run);

    front.open();
    auto again = client();
    const auto a = answer_for(*again, t.id, 15s);
    ASSERT_TRUE(a) << lines.text();
    EXPECT_TRUE(a->accepted) << a->message;
    EXPECT_EQ(a->board, board_kind::daily);
    EXPECT_EQ(entry_on_disk(data.path(), t.id)->state, entry_state::accepted);
    EXPECT_TRUE(again->status().problem.empty());
}

// A run that failed once waits minutes before its next try in that game; the game started
// again tries it at once, and a service still down costs that one try, the waits going on.
TEST_F(client_test, a_run_waiting_out_a_long_wait_is_tried_at_once_by_the_game_started_again) {
    client_timing slow = quick_timing();
    slow.first_retry = std::chrono::minutes(10);
    slow.longest_retry = std::chrono::minutes(10);
    ticket t;
    const auto tried = [&](int times) {
        return eventually(
            [&] {
                const auto e = entry_on_disk(data.path(), t.id);
                return e && e->attempts == times;
            },
            10s);
    };
    {
        auto c = client(true, slow);
        t = ready_ticket(*c, board_kind::daily);
        ASSERT_FALSE(t.id.empty());
        front.close();
        const std::string run = board_run(t);
        c->submit(t, run, score_of(run));
        ASSERT_TRUE(tried(1)) << lines.text();
    }
    {
        // Still down: one try, then the long wait again.
        auto c = client(true, slow);
        ASSERT_TRUE(tried(2)) << lines.text();
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(entry_on_disk(data.path(), t.id)->attempts, 2) << "no try before its wait";
    }
    front.open();
    auto again = client(true, slow);
    const auto a = answer_for(*again, t.id, 15s);
    ASSERT_TRUE(a) << lines.text();
    EXPECT_TRUE(a->accepted) << a->message;
}

TEST_F(client_test, a_broken_service_costs_bounded_waits_and_one_line_and_loses_no_run) {
    const behaviour broken[] = {behaviour::stall, behaviour::junk, behaviour::garbage,
                                behaviour::cut, behaviour::trickle};
    for (behaviour b : broken) {
        SCOPED_TRACE(static_cast<int>(b));
        front.set(behaviour::forward);
        const std::size_t lines_before = lines.count();
        auto c = client();
        const ticket t = ready_ticket(*c, board_kind::all_time);
        ASSERT_FALSE(t.id.empty());
        front.set(b);
        const std::string run = board_run(t);
        const auto sent = std::chrono::steady_clock::now();
        c->submit(t, run, score_of(run));
        // Every try ends within its time (4 seconds for a submission here), then waits.
        ASSERT_TRUE(eventually(
            [&] {
                const auto e = entry_on_disk(data.path(), t.id);
                return e && e->attempts >= 1;
            },
            8s))
            << lines.text();
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 6s);
        // A read waits no longer than its own time, and brings a failure to show.
        const auto asked_at = std::chrono::steady_clock::now();
        const std::uint64_t asked = c->ask_board(board_kind::daily, 20);
        bool failed = false;
        ASSERT_TRUE(eventually(
            [&] {
                for (auto& e : c->take_events())
                    if (auto* f = std::get_if<ask_failed>(&e); f && f->ask == asked) failed = true;
                return failed;
            },
            10s));
        EXPECT_LT(std::chrono::steady_clock::now() - asked_at, 7s);
        EXPECT_EQ(lines.count() - lines_before, 1u) << lines.text();
        const auto e = entry_on_disk(data.path(), t.id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->state, entry_state::pending);
        EXPECT_EQ(e->replay, run);

        // Closing the game cuts off what is under way at once.
        front.set(behaviour::stall);
        c->ask_board(board_kind::weekly, 5);
        std::this_thread::sleep_for(200ms);
        const auto closing = std::chrono::steady_clock::now();
        c.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - closing, 1500ms);

        // Once the service is itself again, the run goes.
        front.set(behaviour::forward);
        auto mended = client();
        const auto a = answer_for(*mended, t.id, 15s);
        ASSERT_TRUE(a) << lines.text();
        EXPECT_TRUE(a->accepted) << a->message;
    }
}

TEST_F(client_test, boards_that_are_off_send_nothing_whatever_waits_and_whatever_is_asked) {
    // A run waiting from a game with the boards on, its player made.
    ticket t;
    {
        auto c = client();
        t = ready_ticket(*c, board_kind::all_time);
        front.close();
        const std::string run = board_run(t);
        c->submit(t, run, score_of(run));
        ASSERT_TRUE(eventually([&] { return entry_on_disk(data.path(), t.id).has_value(); }, 5s));
    }
    front.open();
    const int before = front.connections();
    {
        auto c = client(false);
        const std::uint64_t asked = c->ask_board(board_kind::all_time, 10);
        c->ask_around(board_kind::daily, 5);
        c->ask_replay("abc");
        c->ask_delete();
        EXPECT_FALSE(c->take_ticket(board_kind::daily));
        std::this_thread::sleep_for(1500ms);
        bool refused = false;
        for (auto& e : c->take_events())
            if (auto* f = std::get_if<ask_failed>(&e); f && f->ask == asked)
                refused = f->error == "boards_off";
        EXPECT_TRUE(refused);
        EXPECT_EQ(c->status().pending, 1);
        // Turned on and off again before anything was due: still nothing.
        c->configure(true, std::nullopt);
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(front.connections(), before);
    EXPECT_EQ(entry_on_disk(data.path(), t.id)->state, entry_state::pending);
}

TEST_F(client_test, deleting_the_player_takes_their_runs_off_the_board_and_out_of_the_outbox) {
    auto c = client();
    const ticket t = ready_ticket(*c, board_kind::all_time);
    const std::string run = board_run(t);
    c->submit(t, run, score_of(run));
    ASSERT_TRUE(answer_for(*c, t.id, 15s));
    const std::uint64_t asked = c->ask_delete();
    bool deleted = false;
    ASSERT_TRUE(eventually(
        [&] {
            for (auto& e : c->take_events())
                if (auto* d = std::get_if<player_deleted>(&e); d && d->ask == asked) deleted = true;
            return deleted;
        },
        10s));
    EXPECT_TRUE(eventually([&] { return c->runs().empty(); }, 5s));
    EXPECT_FALSE(c->status().registered);
    EXPECT_FALSE(entry_on_disk(data.path(), t.id));
    const auto board = boards::kit::client(server->port()).get("/v1/boards/all-time");
    EXPECT_EQ(board.json["players"], 0) << board.text;
}

TEST_F(client_test, a_refused_run_keeps_its_reason_and_its_replay_and_is_not_sent_again) {
    auto c = client();
    const ticket t = ready_ticket(*c, board_kind::all_time);
    const std::string run = board_run(t, true);
    c->submit(t, run, score_of(run));
    const auto a = answer_for(*c, t.id, 15s);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->accepted);
    EXPECT_EQ(a->reason, "invulnerable");
    EXPECT_NE(a->message.find("invulnerability"), std::string::npos) << a->message;
    EXPECT_NE(lines.text().find("refused the run"), std::string::npos) << lines.text();
    const auto kept = entry_on_disk(data.path(), t.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->state, entry_state::rejected);
    EXPECT_EQ(kept->answer.reason, "invulnerable");
    EXPECT_EQ(kept->replay, run);
    // Decided for good: it is never sent again.
    const std::string decided = file_text(outbox(data.path()).folder() / (t.id + ".run"));
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(file_text(outbox(data.path()).folder() / (t.id + ".run")), decided);
    ASSERT_FALSE(c->runs().empty());
    EXPECT_EQ(c->runs().front().state, entry_state::rejected);
}

} // namespace
} // namespace gyre::net::testing
