// The boards' files in the data folder: the outbox's entries and boards-player read back as
// written, refused line by line when they are not, the waits between tries, and the player's
// file kept the owner's alone, never written through a link someone planted.
#include "boards/kit/service.h"
#include "core/rules.h"
#include "net/board_replay.h"
#include "net/identity.h"
#include "net/outbox.h"
#include "net/private_file.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace gyre::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The entry the outbox tests start from, with its fields filled in so that one lost in writing or
// reading shows up. The replay has a blank line inside and ends in a line break, which a reader
// that split it into lines could lose. The answer already names the entry's board and period, and
// the accepted and rejected copies inherit both.
outbox_entry pending_entry() {
    outbox_entry e;
    e.service = "http://127.0.0.1:8080";
    e.board = board_kind::daily;
    e.ticket = "tq2abc";
    e.period = "2025-03-14";
    e.score = 44;
    e.ended_ms = 1741996800123;
    e.attempts = 3;
    e.next_ms = 1741996830000;
    e.problem = "cannot connect";
    e.replay = "# gyre-replay 1\nseed 7\n\nlast line\n";
    e.answer.board = e.board;
    e.answer.period = e.period;
    return e;
}

TEST(outbox_files, an_entry_reads_back_as_it_was_written_in_each_state) {
    outbox_entry pending = pending_entry();
    outbox_entry accepted = pending;
    accepted.state = entry_state::accepted;
    accepted.problem.clear();
    accepted.answer.accepted = true;
    accepted.answer.run = "p2v7kq3mzx4a";
    accepted.answer.score = accepted.score;
    accepted.answer.rank = 17;
    accepted.answer.best = true;
    // An accepted entry has let go of its replay, so this state also covers a replay of no bytes.
    // The rejected entry keeps the 34 bytes it copied from the pending one.
    accepted.replay.clear();
    outbox_entry rejected = pending;
    rejected.state = entry_state::rejected;
    rejected.answer.reason = "score_mismatch";
    rejected.answer.message = "the run re-plays to 43 seconds, but the replay claims 44";
    for (const outbox_entry& e : {pending, accepted, rejected}) {
        const auto back = parse_entry(entry_text(e));
        ASSERT_TRUE(back.ok()) << back.error() << "\n" << entry_text(e);
        EXPECT_EQ(*back, e);
    }
}

TEST(outbox_files, an_entry_that_is_not_whole_or_not_one_is_refused_with_its_line) {
    const std::string good = entry_text(pending_entry());
    // Swaps the first match of `from` in the good text. `from` must occur there: otherwise find
    // gives npos and replace throws std::out_of_range, so a change to the format of entries has to
    // be followed in the rows below.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct row {
        const char* what;
        std::string text;
        // A fragment the error must contain, so that a row cannot pass by being refused for some
        // other reason.
        const char* said;
    };
    // The replay comes last and its size is given ahead of it, here 34 bytes. Cutting three bytes
    // leaves 31 and adding "x" makes 35, and both are refused because the count must match
    // exactly. A service address in another spelling is refused too, not rewritten. The state rows
    // show that an accepted entry needs its run and a rejected one its reason.
    const row rows[] = {
        {"empty", "", "line 1"},
        {"another file", "# gyre-replay 1\n" + good.substr(good.find('\n') + 1), "line 1"},
        {"cut in its replay", good.substr(0, good.size() - 3), "bytes, not"},
        {"cut before its replay", good.substr(0, good.find("replay ")), "stops before"},
        {"a replay longer than it says", good + "x", "bytes, not"},
        {"a key twice", with("score 44\n", "score 44\nscore 45\n"), "a second 'score'"},
        {"no ticket", with("ticket tq2abc\n", ""), "no 'ticket'"},
        {"a ticket that is a path", with("ticket tq2abc", "ticket ../../x"), "'ticket'"},
        {"another board", with("board daily", "board monthly"), "'board'"},
        {"a service written another way", with("http://127.0.0.1:8080", "HTTP://127.0.0.1:8080/"),
         "'service'"},
        {"a negative score", with("score 44", "score -44"), "'score'"},
        {"a score of words", with("score 44", "score lots"), "'score'"},
        {"an unknown state", with("state pending", "state lost"), "'state'"},
        {"accepted with no run", with("state pending", "state accepted\nrank 3\nbest 1"), "'run'"},
        {"rejected with no reason", with("state pending", "state rejected\nmessage x"), "'reason'"},
        {"a replay's size past the largest",
         with("replay " + std::to_string(pending_entry().replay.size()), "replay 99999999"),
         "replay's size"},
        {"a line with no value", with("score 44\n", "score\n"), "KEY VALUE"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto e = parse_entry(r.text);
        ASSERT_FALSE(e.ok());
        EXPECT_NE(e.error().find(r.said), std::string::npos) << e.error();
    }
}

TEST(outbox_files, each_failure_waits_twice_as_long_up_to_the_longest_or_as_the_service_asks) {
    struct row {
        int attempts;
        // In seconds, while the other waits are in milliseconds: 30 stands for 30000ms.
        std::optional<int> retry_after;
        // From 0 to 1, passed in so that the result is fixed: 0.5 leaves the wait as it is, 0
        // takes a fifth off and 1 adds a fifth.
        double spread;
        std::chrono::milliseconds expected;
    };
    // The wait is 2000ms doubled for each attempt after the first: attempt 5 gives 2000 * 16 =
    // 32000ms. It is capped at 600000ms before the spread, so the last row reaches 600000 * 1.2 =
    // 720000ms, and its huge count must not overflow the doubling. The service's request can
    // lengthen the wait but not shorten it: 1 second against 256000ms changes nothing. It may pass
    // the longest wait, though not one hour. Zero attempts count as one.
    const row rows[] = {
        {1, std::nullopt, 0.5, 2000ms},
        {2, std::nullopt, 0.5, 4000ms},
        {5, std::nullopt, 0.5, 32000ms},
        {30, std::nullopt, 0.5, 600000ms},
        {1, std::nullopt, 0.0, 1600ms},
        {1, std::nullopt, 1.0, 2400ms},
        {1, 30, 0.5, 30000ms},
        {8, 1, 0.5, 256000ms},
        {1, 99999, 0.5, 3600000ms},
        {0, std::nullopt, 0.5, 2000ms},
        {1000000, std::nullopt, 1.0, 720000ms},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.attempts);
        EXPECT_EQ(retry_delay(r.attempts, 2000ms, 600000ms, r.retry_after, r.spread), r.expected);
    }
}

TEST(outbox_files, the_folder_lists_its_entries_oldest_first_and_keeps_only_the_newest_answers) {
    boards::kit::temp_folder data;
    outbox box(data.path());
    EXPECT_TRUE(box.read_all().entries.empty()) << "no folder is an empty outbox";
    // Entry 0 is pending and the oldest; the other answers_kept + 4 are answers. Tidying must
    // therefore drop the four oldest answers, entries 1 to 4, and leave entry 5, which ended at
    // 1005, as the first answer kept.
    for (int i = 0; i < static_cast<int>(answers_kept) + 5; ++i) {
        outbox_entry e = pending_entry();
        // Tickets are spelled with letters alone, since digits such as 0 and 1 are not allowed in
        // an id. The second letter changes fastest: entry 0 is "taa", entry 1 "tba" and entry 26
        // "tab", so the order of names is not the order of time.
        e.ticket = "t" + std::string(1, static_cast<char>('a' + i % 26)) +
                   std::string(1, static_cast<char>('a' + i / 26));
        e.ended_ms = 1000 + i;
        e.state = i == 0 ? entry_state::pending : entry_state::rejected;
        e.answer.reason = "invulnerable";
        ASSERT_TRUE(box.put(e).ok());
    }
    // A write that was killed halfway, and a file of the player's own.
    std::ofstream(box.folder() / "tzz.run.tmp.999999999") << "half";
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // folder is read.
    std::ofstream(box.folder() / "tyy.run") << "# gyre-board-run 1\nscore x\n";
    auto listing = box.read_all();
    ASSERT_EQ(listing.entries.size(), answers_kept + 5);
    EXPECT_EQ(listing.entries.front().ticket, "taa");
    // Only the broken .run file counts as unreadable; the half-written temporary one is passed
    // over in silence until tidy removes it.
    EXPECT_EQ(listing.unreadable.size(), 1u);
    box.tidy();
    listing = box.read_all();
    // The pending run always stays; of the answers, the newest are kept.
    ASSERT_EQ(listing.entries.size(), answers_kept + 1);
    EXPECT_EQ(listing.entries.front().state, entry_state::pending);
    EXPECT_EQ(listing.entries[1].ended_ms, 1000 + 5);
    EXPECT_FALSE(fs::exists(box.folder() / "tzz.run.tmp.999999999"));
    EXPECT_TRUE(fs::exists(box.folder() / "tyy.run")) << "what cannot be read is left as it is";
}

TEST(player_file, the_player_reads_back_and_a_broken_file_is_refused_with_its_line) {
    identity i;
    i.name = "Ada Lovelace";
    // One player for each service, with its own id and token, so the round trip must keep both
    // pairs apart. The second address has a path, which must survive as well.
    i.set({"http://127.0.0.1:8080", "k3m2x7qpab", "k3m2x7qpab.q5abc"});
    i.set({"https://boards.lan/api", "aaaa", "aaaa.bbbb"});
    const auto back = parse_identity(identity_text(i));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, i);

    struct row {
        const char* what;
        const char* text;
        const char* said;
    };
    const row rows[] = {
        {"empty", "", "line 1"},
        {"another file", "[boards]\n", "line 1"},
        {"two names", "# gyre-boards-player 1\nname A\nname B\n", "line 3: a second name"},
        {"a name of punctuation", "# gyre-boards-player 1\nname <script>\n", "line 2"},
        {"a token of another id", "# gyre-boards-player 1\nplayer http://a.lan k3m2 zzzz.q5\n",
         "line 2"},
        {"no token", "# gyre-boards-player 1\nplayer http://a.lan k3m2\n", "line 2"},
        {"a word too many", "# gyre-boards-player 1\nplayer http://a.lan k3 k3.q5 x\n", "line 2"},
        {"a service that is none", "# gyre-boards-player 1\nplayer a.lan k3 k3.q5\n", "line 2"},
        {"one service twice",
         "# gyre-boards-player 1\nplayer http://a.lan k3 k3.q5\nplayer http://a.lan k4 k4.q5\n",
         "line 3"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto p = parse_identity(r.text);
        ASSERT_FALSE(p.ok());
        EXPECT_NE(p.error().find(r.said), std::string::npos) << p.error();
    }
}

TEST(player_file, a_name_is_a_short_line_of_letters_and_a_generated_one_is_one) {
    struct row {
        std::string name;
        bool fine;
    };
    // The limit lies between the 16 letters of the last row, which pass, and 17. Letters beyond
    // ASCII are fine, and so is a space inside the name, but not at either end. In "\xc3\x28" the
    // first byte promises a second one of the same character and 0x28 is not one, so the text is
    // not valid UTF-8.
    const row rows[] = {
        {"Ada", true},
        {"Zoë_07", true},
        {"ab-cd ef", true},
        {"", false},
        {" Ada", false},
        {"Ada ", false},
        {"a\tb", false},
        {"a;drop", false},
        {std::string(17, 'a'), false},
        {"\xc3\x28", false},
        {"abcdefghijklmnop", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(name_problem(r.name).empty(), r.fine) << name_problem(r.name);
    }
    // A generated name may differ from call to call, so twenty are tried. Each must pass the same
    // check as a typed one, and the space shows that it has more than one word.
    for (int i = 0; i < 20; ++i) {
        const std::string g = generated_name();
        EXPECT_EQ(name_problem(g), "") << g;
        EXPECT_NE(g.find(' '), std::string::npos) << g;
    }
}

TEST(player_file, the_players_file_is_the_owners_alone_and_never_written_through_a_link) {
    boards::kit::temp_folder data;
    const fs::path file = data.path() / identity_file_name;
    const fs::path elsewhere = data.path() / "elsewhere";
    std::ofstream(elsewhere) << "theirs";
    fs::create_symlink(elsewhere, file);
    identity i;
    i.name = "Ada";
    i.set({"http://a.lan", "k3", "k3.q5"});
    // Saving has to replace the link itself. Opening the path and writing would follow it and
    // overwrite "theirs" in the other file, which is read back below.
    ASSERT_TRUE(save_identity(data.path(), i).ok());
    EXPECT_FALSE(fs::is_symlink(file));
    std::ifstream theirs(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the bits for the file's type, leaving the permissions: read and write for the
    // owner, nothing for the rest.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string warning;
    EXPECT_EQ(load_identity(data.path(), warning).value(), i);
    EXPECT_EQ(warning, "");

    // Widened by someone: read, made the owner's again, and said once.
    fs::permissions(file, fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    // Loading also repairs: the mode was widened from 0600 to 0644, and this call both returns the
    // player and narrows the file again. The warning comes back through the second argument.
    EXPECT_EQ(load_identity(data.path(), warning).value(), i);
    EXPECT_NE(warning.find("could be read by others"), std::string::npos);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link planted where the file is read is never followed.
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    // Here the link is an error, not a warning: the contents of its target must not be taken for
    // the player's file.
    const auto read = load_identity(data.path(), warning);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("symbolic link"), std::string::npos) << read.error();
    // No file is no player yet.
    fs::remove(file);
    // A missing file is a success with an empty identity, which lets a caller tell a new player
    // from a file that cannot be read.
    EXPECT_EQ(load_identity(data.path(), warning).value(), identity{});
}

TEST(board_replay, a_run_the_board_would_refuse_is_named_before_it_is_sent) {
    ticket t;
    t.seed = 77;
    t.rules = gyre::rules_version;
    // A replay the board would take: it has the ticket's seed and rules, and its ids start at 1.
    // The rows below each change one thing in it, so the words found name that change.
    replay fit;
    fit.seed = 77;
    fit.rules = gyre::rules_version;
    fit.first_id = 1;
    EXPECT_EQ(board_run_problem(fit, t), "");
    struct row {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(replay&);
        std::string words;
    };
    // The replay's rules are optional, and having none is treated like having other ones. A first
    // id of 40 means that the ids did not start over with this run, so it was not begun afresh.
    const row rows[] = {
        {"other rules", [](replay& r) { r.rules = gyre::rules_version + 1; }, "other rules"},
        {"no rules", [](replay& r) { r.rules.reset(); }, "other rules"},
        {"another seed", [](replay& r) { r.seed = 78; }, "ticket's seed"},
        {"after a restart", [](replay& r) { r.first_id = 40; }, "afresh"},
        {"practice", [](replay& r) { r.only_attack = "att_flower_6"; }, "practice mode"},
        {"a pack", [](replay& r) { r.pack_id = "training"; }, "in the pack training"},
    };
    for (const row& x : rows) {
        SCOPED_TRACE(x.what);
        // A new copy for each row, so that one row's change does not carry over into the next.
        replay r = fit;
        x.change(r);
        EXPECT_NE(board_run_problem(r, t).find(x.words), std::string::npos)
            << board_run_problem(r, t);
    }
}

} // namespace
} // namespace gyre::net
