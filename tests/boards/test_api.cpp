// The API as a client sees it, on the real program over each database: players and tickets,
// a real run accepted, ranked and downloadable, the same ticket answered the same, a table of
// forged and broken submissions each refused with its reason, the boards' reads, a player
// deleting themselves, and two servers on one database.
#include "api_fixture.h"
#include "boards/verify.h"
#include "core/rules.h"
#include "replay/replay.h"
#include <set>
#include <sys/wait.h>
#include <thread>

namespace gyre::boards::kit {
namespace {

using json = nlohmann::json;

TEST_P(api_test, players_get_a_token_and_tickets_need_one) {
    // The name is sent as e followed by a combining accent, U+0301, and must come back as the
    // single character é, the bytes c3 a9: the service composes names before it stores or shows
    // them.
    const http_answer made = c->post("/v1/players", R"({"name":"Jose\u0301"})");
    ASSERT_EQ(made.status, 201) << made.text;
    EXPECT_EQ(made.json["name"], "Jos\xc3\xa9");
    EXPECT_EQ(made.json["short"], made.json["player"].get<std::string>().substr(0, 4));
    const std::string token = made.json["token"];
    // A token is the player's id, a dot and a secret part, so the id can be read off the front.
    EXPECT_EQ(token.substr(0, token.find('.')), made.json["player"]);

    const http_answer ticket = c->post("/v1/tickets", R"({"board":"daily"})", token);
    ASSERT_EQ(ticket.status, 201) << ticket.text;
    EXPECT_EQ(ticket.json["board"], "daily");
    EXPECT_EQ(ticket.json["rules"], rules_version);
    // The seed travels as a string: it is a 64-bit number, and a JSON reader that uses doubles
    // keeps only 53 bits exactly.
    EXPECT_FALSE(ticket.json["seed"].get<std::string>().empty());
    // Everyone's daily ticket carries the day's one seed; other boards draw one each time.
    const test_player other = make_player(*c, "other");
    EXPECT_EQ(take_ticket(*c, other, "daily")["seed"], ticket.json["seed"]);
    EXPECT_NE(take_ticket(*c, other, "weekly")["seed"], take_ticket(*c, other, "weekly")["seed"]);

    struct row {
        const char* what;
        std::string body;
        std::string token;
        int status;
        std::string code;
    };
    // Only the last character changes, so the id in front still names a real player and the
    // refusal has to come from the secret part. Choosing b when it was a makes sure the token
    // really differs.
    std::string forged = token;
    forged.back() = forged.back() == 'a' ? 'b' : 'a';
    const row rows[] = {
        {"no token", R"({"board":"daily"})", "", 401, "unauthorized"},
        {"a forged token", R"({"board":"daily"})", forged, 401, "unauthorized"},
        {"an unknown board", R"({"board":"monthly"})", token, 404, "unknown_board"},
        {"not JSON", "board=daily", token, 400, "bad_request"},
    };
    // Each refusal must carry a code for programs and a message for people; the trace names the
    // row that failed.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const http_answer a = c->post("/v1/tickets", r.body, r.token);
        EXPECT_EQ(a.status, r.status) << a.text;
        EXPECT_EQ(a.json["error"], r.code) << a.text;
        EXPECT_TRUE(a.json["message"].is_string()) << a.text;
    }
    // The body is good JSON with a name that is not allowed, hence 422 and not the 400 of the
    // unparsable row above.
    const http_answer bad_name = c->post("/v1/players", R"({"name":"<script>"})");
    EXPECT_EQ(bad_name.status, 422);
    EXPECT_EQ(bad_name.json["error"], "bad_name");
}

// Follows one run all the way: ticket, recording, submission, the same submission repeated, its
// place on the board and the download of its file.
TEST_P(api_test, a_real_run_is_accepted_once_ranked_and_its_replay_downloadable) {
    const test_player p = make_player(*c, "Ada");
    const json ticket = take_ticket(*c, p, "all-time");
    const std::uint64_t seed = std::stoull(ticket["seed"].get<std::string>());
    // Only the seed is given, so nobody steers and the run lasts until the first hit.
    const std::string replay = record_board_run({seed});
    const std::string body = run_body("all-time", ticket["ticket"], replay);
    const http_answer first = c->post("/v1/runs", body, p.token);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.json["accepted"], true);
    EXPECT_EQ(first.json["rank"], 1);
    EXPECT_EQ(first.json["ended"], "hit");
    // The replay can be read without a check here because the ASSERT above has shown that the
    // service accepted it.
    EXPECT_EQ(first.json["score"], parse_replay(replay)->score);

    // Sent again (a client that lost the answer): the same answer, and no second entry.
    const http_answer again = c->post("/v1/runs", body, p.token);
    EXPECT_EQ(again.status, 200);
    // Compared as text, so the run's id, score and rank must all be those of the first answer.
    EXPECT_EQ(again.text, first.text);
    const http_answer board = c->get("/v1/boards/all-time");
    ASSERT_EQ(board.status, 200) << board.text;
    ASSERT_EQ(board.json["entries"].size(), 1u) << board.text;
    EXPECT_EQ(board.json["players"], 1);
    const json& e = board.json["entries"][0];
    EXPECT_EQ(e["name"], "Ada");
    EXPECT_EQ(e["run"], first.json["run"]);
    EXPECT_EQ(e["score"], first.json["score"]);
    EXPECT_GE(e["phase"].get<int>(), 1);
    EXPECT_EQ(e["rank"], 1);

    // The file must come back byte for byte as it was sent. The attachment header makes a browser
    // save it instead of showing it.
    const http_answer file = c->get("/v1/runs/" + first.json["run"].get<std::string>() + "/replay");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.text, replay);
    EXPECT_NE(file.headers.at("content-disposition").find("attachment"), std::string::npos);
    EXPECT_EQ(c->get("/v1/runs/zzzzzzzzzzzz/replay").status, 404);
}

// Each row of the table takes a fresh ticket and spoils one thing, so that the reason in the
// answer can be tied to that change. Later steps cover the tickets themselves, then bodies refused
// for their size or form.
TEST_P(api_test, forged_and_broken_submissions_are_refused_with_their_reason) {
    const test_player p = make_player(*c, "Mallory");
    // A server whose tickets last a second, on the same database, for the expired one.
    const auto brief = second({"--ticket-lifetime", "1"});
    // Taken first, so it ages while the rows run. It is handed in at the main server later, which
    // must go by the lifetime the ticket was given and not by its own option.
    const json expired = take_ticket(client(brief->port()), p, "daily");

    struct row {
        const char* what;
        std::string board;                              // the board the run is sent for
        std::function<std::string(std::uint64_t)> file; // the replay, from the ticket's seed
        int status;
        std::string reason;
    };
    // Turns a change to a parsed replay into a function from seed to file: record, parse, change,
    // write out again. The change is captured by value because the returned function outlives this
    // call.
    auto edited = [](auto f) {
        return [f](std::uint64_t seed) {
            replay r = *parse_replay(record_board_run({seed}));
            f(r);
            return replay_text(r);
        };
    };
    // Binary junk, each byte a character of the JSON string as JSON allows.
    std::string junk;
    // The length 10 is given because the bytes contain a zero, where a plain C string would end.
    // Bytes from 0x80 up become two-byte UTF-8, 0xff turning into c3 bf; otherwise building the
    // JSON body would throw.
    for (unsigned char ch : std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe", 10))
        junk += ch < 0x80 ? std::string(1, static_cast<char>(ch))
                          : std::string{static_cast<char>(0xc0 | (ch >> 6)),
                                        static_cast<char>(0x80 | (ch & 0x3f))};
    const std::vector<row> rows = {
        {"a changed score", "daily", edited([](replay& r) { r.score += 3; }), 422,
         "score_mismatch"},
        {"a changed input", "daily",
         [](std::uint64_t seed) {
             // The autopilot steers the first 1500 steps, so there are inputs whose loss can
             // change where the run ends.
             const std::string kept = record_board_run({seed, 1500});
             // The steering cut short at one of a few steps: the seed is the server's, so the
             // cut is the first whose marker the game's own re-play sees hit elsewhere than
             // the run claims (a cut that happens to survive as long is a real run).
             for (std::uint64_t cut : {300, 600, 900, 1200}) {
                 // Parsed anew for every cut, since the lines below remove events and a shorter
                 // cut must not affect the next.
                 replay r = *parse_replay(kept);
                 std::erase_if(r.events, [cut](const replay_event& e) { return e.step > cut; });
                 // A key held at the cut would stay down for the rest of the run once its release
                 // is gone. For the cut at 300, events up to step 300 stay and both keys go up at
                 // 301.
                 for (key k : {key::left, key::right})
                     r.events.push_back({replay_event::type::key_up, cut + 1, k, {}, 0});
                 std::string text = replay_text(r);
                 // Checks the file in this process with the same seed and rules, so a file is sent
                 // only when its verdict is already known to be wrong_end.
                 if (verify_run(text, {seed, rules_version}, {}).reason ==
                     verdict_reason::wrong_end)
                     return text;
             }
             ADD_FAILURE() << "no cut of the steering changed where the run ends";
             // Reached only after the failure is recorded; the unchanged run is returned because
             // the row still needs a file to send.
             return kept;
         },
         422, "wrong_end"},
        {"another seed", "daily", [](std::uint64_t seed) { return record_board_run({seed + 1}); },
         422, "wrong_seed"},
        {"invulnerability", "daily",
         [](std::uint64_t seed) {
             // Nobody steers, and the third value has the recorder press C during the run, so the
             // file is a true recording that must be refused for that key.
             return record_board_run({seed, 0, true});
         },
         422, "invulnerable"},
        {"a truncated file", "daily",
         [](std::uint64_t seed) {
             const std::string t = record_board_run({seed});
             // Losing the last 20 characters must make the file unreadable, not pass for a shorter
             // run.
             return t.substr(0, t.size() - 20);
         },
         422, "unreadable_replay"},
        {"binary junk", "daily", [junk](std::uint64_t) { return junk; }, 422, "unreadable_replay"},
        {"a wrong rules version", "daily", edited([](replay& r) { r.rules = rules_version + 1; }),
         422, "wrong_rules"},
        {"another board's ticket", "weekly",
         [](std::uint64_t seed) { return record_board_run({seed}); }, 422, "wrong_board"},
        {"a run past two hours", "daily",
         edited([](replay& r) { r.run_last = 2ull * 60 * 60 * 60 + 1; }), 413, "too_large"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The ticket is for the daily board in every row; the row sent to weekly is wrong through
        // that alone.
        const json t = take_ticket(*c, p, "daily");
        const std::string file = r.file(std::stoull(t["seed"].get<std::string>()));
        const http_answer a = c->post("/v1/runs", run_body(r.board, t["ticket"], file), p.token);
        EXPECT_EQ(a.status, r.status) << a.text;
        // A verdict on a run puts its code in reason, other refusals put theirs in error; the
        // table holds both kinds.
        const json code =
            a.status == 422 && a.json.contains("reason") ? a.json["reason"] : a.json["error"];
        EXPECT_EQ(code, r.reason) << a.text;
        EXPECT_FALSE(a.json["message"].get<std::string>().empty()) << a.text;
        if (a.status == 422 && a.json.contains("accepted")) {
            EXPECT_EQ(a.json["accepted"], false);
        }
    }

    // A used ticket: its run accepted, then another replay on it.
    const json used = take_ticket(*c, p, "daily");
    // The second run is steered, so its file differs from the first: the same file again would get
    // the first answer, not 409. The 0 is no real seed, as play overwrites it with the ticket's.
    ASSERT_EQ(play(p, used).status, 200);
    const http_answer twice = play(p, used, {0, 1500});
    EXPECT_EQ(twice.status, 409) << twice.text;
    EXPECT_EQ(twice.json["error"], "ticket_used");

    // An expired ticket.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // 2100 ms is more than twice the ticket's one-second lifetime, so it has run out even if no
    // row took any time.
    const http_answer late = play(p, expired);
    EXPECT_EQ(late.status, 410) << late.text;
    EXPECT_EQ(late.json["error"], "ticket_expired");

    // Another player's ticket, and one that never was.
    const test_player q = make_player(*c, "Eve");
    const json theirs = take_ticket(*c, q, "daily");
    // The answer is the same 404 as for a ticket that never was, so it does not tell one player
    // that another's ticket exists.
    EXPECT_EQ(play(p, theirs).status, 404);
    EXPECT_EQ(c->post("/v1/runs", run_body("daily", "aaaaaaaaaaaa", "x"), p.token).status, 404);

    // An oversized body is refused with 413 from its declared length, before it is sent.
    bool closed = false;
    // Declares 3 MiB but sends 8 bytes. A server that waited for the rest would stay silent for
    // the 10 seconds, so an answer shows that it went by the header. An ordinary client cannot
    // send such a false length.
    const std::string big = raw_exchange(server->port(),
                                         "POST /v1/runs HTTP/1.1\r\nHost: x\r\n"
                                         "Content-Type: application/json\r\n"
                                         "Content-Length: 3145728\r\n\r\n{\"board\"",
                                         10, &closed);
    // rfind from position 0 only matches at the very start, so this tests for a prefix.
    EXPECT_EQ(big.rfind("HTTP/1.1 413", 0), 0u) << big;
    EXPECT_NE(big.find("\"error\":\"too_large\""), std::string::npos) << big;
    EXPECT_TRUE(closed);
    // A replay over a mebibyte in a body under the cap.
    const std::string fat =
        run_body("daily", take_ticket(*c, p, "daily")["ticket"], std::string((1 << 20) + 1, '#'));
    // The replay is 1048577 characters, one more than a mebibyte, so it is the limit on the file
    // that refuses it, not the one on the body.
    const http_answer over = c->post("/v1/runs", fat, p.token);
    EXPECT_EQ(over.status, 413) << over.text;
    EXPECT_EQ(over.json["error"], "too_large");
    // Here the bytes are the body itself, not a string inside JSON, so the request is refused as
    // malformed before any replay is looked at. The explicit 7 carries the zero byte along.
    const http_answer raw =
        c->post("/v1/runs", std::string("\x7f\x45\x4c\x46\x00\xff\xfe", 7), p.token);
    EXPECT_EQ(raw.status, 400) << raw.text;
    EXPECT_EQ(raw.json["error"], "bad_request");
    // Only the one accepted run is on the board.
    EXPECT_EQ(c->get("/v1/boards/daily").json["players"], 1);
}

// Gives four players chosen scores, two of them equal, and expects the ranks 1, 2, 2 and 4 in the
// pages, around a player and in the search by name.
TEST_P(api_test, boards_rank_players_by_their_best_and_find_them_by_name) {
    // Runs cut at their recorded end give each player the score they had there.
    auto cut_at = [&](const test_player& p, std::uint64_t steps) {
        const json t = take_ticket(*c, p, "weekly");
        const std::uint64_t seed = std::stoull(t["seed"].get<std::string>());
        replay r = *parse_replay(record_board_run({seed}));
        // With run_first at 2 and 70 steps the run now ends at 72; a run that ended sooner keeps
        // its end. Events past the new end are dropped so that the file agrees with itself.
        r.run_last = std::min(r.run_last, r.run_first + steps);
        std::erase_if(r.events, [&](const replay_event& e) { return e.step > r.run_last; });
        const verification v = verify_run(replay_text(r), {seed, rules_version}, {});
        r.score = v.accepted() ? v.score : 0;
        // The cut run still claims the whole run's score, which need not be what it had at the
        // cut, so claims from 0 to 9 are tried until the check accepts one. With a true score of 4
        // the loop sets 0, 1, 2, 3 and 4, then stops. If the first check passed, the loop does
        // nothing.
        for (int claim = 0;
             claim < 10 && !verify_run(replay_text(r), {seed, rules_version}, {}).accepted();
             ++claim)
            r.score = claim;
        const http_answer a =
            c->post("/v1/runs", run_body("weekly", t["ticket"], replay_text(r)), p.token);
        EXPECT_EQ(a.status, 200) << a.text;
        return a.json["score"].get<int>();
    };
    const test_player low = make_player(*c, "Low");
    // Two players may share a name; their ids keep them apart.
    const test_player tie1 = make_player(*c, "Twin");
    const test_player tie2 = make_player(*c, "Twin");
    const test_player top = make_player(*c, "Top");
    const int l = cut_at(low, 70);
    const int t1 = cut_at(tie1, 130);
    const int t2 = cut_at(tie2, 130);
    // Each weekly ticket has its own seed, so equal scores after 130 steps are not a given. These
    // checks stop the test here if the scores do not fit the ranks expected below.
    ASSERT_EQ(t1, t2);
    ASSERT_LT(l, t1);
    // A worse run later leaves the best standing.
    cut_at(top, 100000);
    // Read before the worse run is sent, so the board can be compared with it afterwards.
    const int best = c->get("/v1/boards/weekly/players/" + top.id).json["entry"]["score"];
    cut_at(top, 10);
    ASSERT_GT(best, t1);

    const http_answer board = c->get("/v1/boards/weekly?limit=2");
    ASSERT_EQ(board.status, 200) << board.text;
    EXPECT_EQ(board.json["players"], 4);
    ASSERT_EQ(board.json["entries"].size(), 2u);
    EXPECT_EQ(board.json["entries"][0]["player"], top.id);
    EXPECT_EQ(board.json["entries"][0]["score"], best);
    EXPECT_EQ(board.json["entries"][1]["rank"], 2);
    // The first page ends between the two equal scores, so next must mark a place among equals: a
    // cursor of the score alone would skip the second twin or repeat the first.
    const http_answer rest =
        c->get("/v1/boards/weekly?limit=2&after=" + board.json["next"].get<std::string>());
    ASSERT_EQ(rest.json["entries"].size(), 2u) << rest.text;
    // Equal scores share a rank; the lower one comes after both.
    EXPECT_EQ(rest.json["entries"][0]["rank"], 2);
    EXPECT_EQ(rest.json["entries"][1]["rank"], 4);
    EXPECT_EQ(rest.json["entries"][1]["player"], low.id);

    // Asks for up to two neighbours on each side. The lowest player has both twins above and
    // nobody below, and the name check holds in whichever order the twins come.
    const http_answer around = c->get("/v1/boards/weekly/players/" + low.id + "?around=2");
    ASSERT_EQ(around.status, 200) << around.text;
    EXPECT_EQ(around.json["entry"]["rank"], 4);
    EXPECT_EQ(around.json["above"].size(), 2u);
    EXPECT_EQ(around.json["below"].size(), 0u);
    EXPECT_EQ(around.json["above"][0]["name"], "Twin");

    // Searching in lower case finds both players called Twin, so case does not count.
    const http_answer twins = c->get("/v1/boards/weekly/players?name=twin");
    ASSERT_EQ(twins.status, 200) << twins.text;
    EXPECT_EQ(twins.json["entries"].size(), 2u);
    // The first date is a Monday, a proper start of a week in which this player has no entry,
    // hence 404. The second is the day after, which starts no week, hence 400.
    EXPECT_EQ(c->get("/v1/boards/weekly/players/" + low.id + "?period=2020-01-06").status, 404);
    EXPECT_EQ(c->get("/v1/boards/weekly?period=2020-01-07").status, 400);
    // Runs on weekly tickets must not appear on another board.
    EXPECT_EQ(c->get("/v1/boards/all-time").json["players"], 0);
}

// Checks each place a player could remain: the board, the stored replay and the token.
TEST_P(api_test, a_player_who_deletes_themselves_leaves_nothing) {
    const test_player p = make_player(*c, "Gone");
    const http_answer run = play(p, take_ticket(*c, p, "daily"));
    ASSERT_EQ(run.status, 200) << run.text;
    const http_answer deleted = c->del("/v1/players/me", p.token);
    EXPECT_EQ(deleted.status, 200) << deleted.text;
    EXPECT_EQ(c->get("/v1/boards/daily").json["players"], 0);
    EXPECT_EQ(c->get("/v1/runs/" + run.json["run"].get<std::string>() + "/replay").status, 404);
    EXPECT_EQ(c->post("/v1/tickets", R"({"board":"daily"})", p.token).status, 401);
    // The token no longer names anyone, so a second deletion is refused as unauthorized instead of
    // succeeding again.
    EXPECT_EQ(c->del("/v1/players/me", p.token).status, 401);
}

// Both servers get the same ticket at the same moment, so the decision has to be made in the
// database they share and not in the memory of one.
TEST_P(api_test, two_servers_on_one_database_decide_a_ticket_once) {
    const auto other = second();
    const client b(other->port());
    const test_player p = make_player(*c, "Both");
    // Which send comes first is up to the scheduler; three rounds give the race more chances to go
    // different ways.
    for (int round = 0; round < 3; ++round) {
        const json t = take_ticket(b, p, "all-time");
        const std::uint64_t seed = std::stoull(t["seed"].get<std::string>());
        // The same replay at both at once, and a different one at both at once.
        const std::string same = run_body("all-time", t["ticket"], record_board_run({seed}));
        // The same run with a comment of the player's: another file.
        std::string other_file = record_board_run({seed});
        // The comment goes in after the first line, which stays the first line of the file. The
        // run is unchanged and would be accepted, but the text differs, so it counts as another
        // replay.
        other_file.insert(other_file.find('\n') + 1, "# mine\n");
        const std::string different = run_body("all-time", t["ticket"], other_file);
        // Each thread writes its own element, so no lock is needed; the answers are read only
        // after all four joins.
        http_answer answers[4];
        std::thread sends[4] = {
            std::thread([&] { answers[0] = c->post("/v1/runs", same, p.token); }),
            std::thread([&] { answers[1] = b.post("/v1/runs", same, p.token); }),
            std::thread([&] { answers[2] = c->post("/v1/runs", different, p.token); }),
            std::thread([&] { answers[3] = b.post("/v1/runs", different, p.token); })};
        for (auto& s : sends) s.join();
        int accepted = 0;
        std::set<std::string> runs;
        for (const http_answer& a : answers) {
            // Either outcome is allowed for a single send; the counts below decide whether the
            // four fit together.
            ASSERT_TRUE(a.status == 200 || a.status == 409) << a.text << other->errors();
            if (a.status == 200) {
                ++accepted;
                runs.insert(a.json["run"].get<std::string>());
            }
        }
        // One replay won: both of its sends got its answer, both of the other's were refused.
        EXPECT_EQ(accepted, 2) << round;
        // Both accepted answers must name the same run, whichever server gave them.
        EXPECT_EQ(runs.size(), 1u) << round;
    }
    const http_answer figures = c->get("/v1/boards/all-time");
    // Three rounds leave three runs of one player, who counts once.
    EXPECT_EQ(figures.json["players"], 1);
}

TEST_P(api_test, a_restart_keeps_every_run_and_the_operator_can_remove_ban_and_check) {
    const test_player p = make_player(*c, "Kept");
    const test_player q = make_player(*c, "Cheat");
    const http_answer mine = play(p, take_ticket(*c, p, "all-time"));
    const http_answer theirs = play(q, take_ticket(*c, q, "all-time"));
    ASSERT_EQ(mine.status, 200);
    ASSERT_EQ(theirs.status, 200);
    // Exit status 0 means that the server handled SIGTERM and ended by itself; a death by the
    // signal would give 143.
    EXPECT_EQ(server->stop(), 0) << server->errors();
    server = std::make_unique<boards_process>(db);
    // The new server has a port of its own, so the old client would be talking to a closed one.
    c = std::make_unique<client>(server->port());
    EXPECT_EQ(c->get("/v1/boards/all-time").json["players"], 2);

    // Runs the same program as a command on the database while the server is still serving it. The
    // result is the command's exit status, or -1 if it did not exit normally.
    auto admin = [&](const std::string& words) {
        const std::string out = (folder.path() / "admin.out").string();
        const int status = std::system(
            (boards_program() + " admin --db '" + db + "' " + words + " >" + out + " 2>&1")
                .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(admin("ban " + q.id), 0);
    // The server was not restarted, so it must notice a change that another process made in the
    // database.
    EXPECT_EQ(c->get("/v1/boards/all-time").json["players"], 1);
    // The token is still known but its owner is banned: 403, where an unknown token gets 401.
    EXPECT_EQ(c->post("/v1/tickets", R"({"board":"daily"})", q.token).status, 403);
    EXPECT_EQ(admin("unban " + q.id), 0);
    EXPECT_EQ(c->get("/v1/boards/all-time").json["players"], 2);
    EXPECT_EQ(admin("remove-run " + mine.json["run"].get<std::string>()), 0);
    EXPECT_EQ(c->get("/v1/boards/all-time").json["players"], 1);
    // The run is already gone, and the command reports that with status 1 instead of passing it
    // over.
    EXPECT_EQ(admin("remove-run " + mine.json["run"].get<std::string>()), 1);
    EXPECT_EQ(admin("figures"), 0);
    EXPECT_EQ(admin("check"), 0);
    if (GetParam() == backend::sqlite) {
        const std::string copy = (folder.path() / "copy.db").string();
        EXPECT_EQ(admin("backup " + copy), 0);
        // The copy serves the same boards.
        boards_process restored("sqlite:" + copy);
        // One player, as in the source: the first player's run was removed before the backup and
        // the second player is no longer banned.
        EXPECT_EQ(client(restored.port()).get("/v1/boards/all-time").json["players"], 1);
        EXPECT_NE(admin("backup " + copy), 0) << "a backup never overwrites a file";
    } else {
        // On PostgreSQL the command is refused with 2, a different status from the 1 for a run
        // that is not there.
        EXPECT_EQ(admin("backup /tmp/never.db"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(on, api_test, ::testing::Values(backend::sqlite, backend::postgresql),
                         backend_name);

} // namespace
} // namespace gyre::boards::kit
