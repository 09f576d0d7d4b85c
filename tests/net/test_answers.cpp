// The service's answers as the client reads them: what the API describes reads, anything else
// is no answer, and text for the player is one printable line.
#include "net/answers.h"
#include <gtest/gtest.h>

namespace gyre::net {
namespace {

// The limit counts bytes, not characters: "caf\xc3\xa9" is five bytes, so a limit of 4 drops the
// two-byte letter whole and leaves three. A control character, delete included, turns into one
// space, and a byte that is not valid UTF-8 into one '?'. Nothing is trimmed or merged: "\r\t"
// leaves two spaces, and the overlong pair \xc0\xaf leaves two question marks.
TEST(answers, one_line_keeps_printable_utf8_and_cuts_the_rest) {
    const struct {
        std::string in;
        std::size_t most;
        std::string want;
    } cases[] = {
        {"plain words", 200, "plain words"},
        {"two\nlines\r\tand a bell\a", 200, "two lines  and a bell "},
        {"caf\xc3\xa9", 200, "caf\xc3\xa9"},
        {"caf\xc3\xa9", 4, "caf"}, // never half a character
        {"broken \xc3 lead", 200, "broken ? lead"},
        {"stray \x80 byte", 200, "stray ? byte"},
        {"overlong \xc0\xaf", 200, "overlong ??"},
        {"delete \x7f", 200, "delete  "},
        {std::string(500, 'x'), 200, std::string(200, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(one_line(c.in, c.most), c.want) << c.in;
}

// An id is lower-case base32, never empty, and 65 letters are too many. A token is an id, a dot
// and a secret: a secret of 128 letters still passes, one of 129 does not. The narrow alphabet
// keeps slashes, dots and line breaks out of an id, so it cannot alter a path it is put into.
TEST(answers, ids_and_tokens_are_the_services_letters_only) {
    EXPECT_TRUE(looks_like_id("k3m2x7qpab"));
    EXPECT_FALSE(looks_like_id(""));
    EXPECT_FALSE(looks_like_id("K3M2"));
    EXPECT_FALSE(looks_like_id("ab1")); // 1 is no letter of base32
    EXPECT_FALSE(looks_like_id("ab/.."));
    EXPECT_FALSE(looks_like_id(std::string(65, 'a')));
    EXPECT_TRUE(looks_like_token("k3m2.q5abcdefgh"));
    EXPECT_TRUE(looks_like_token("k3m2." + std::string(128, 'a')));
    EXPECT_FALSE(looks_like_token("k3m2." + std::string(129, 'a')));
    EXPECT_FALSE(looks_like_token("k3m2"));
    EXPECT_FALSE(looks_like_token("k3m2."));
    // A line break in a token would end a header line that carried it and begin another.
    EXPECT_FALSE(looks_like_token("k3m2.secret\nX-Evil: 1"));
}

TEST(answers, a_ticket_reads_only_as_the_api_writes_it) {
    // The seed travels as a string because many JSON readers hold numbers as doubles, which are
    // exact only up to 2^53. This one is also above the largest signed 64-bit value, so a reader
    // that went through a signed type would fail here.
    const std::string good =
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"14695981039346656037",)"
        R"("rules":1,"expires":"2025-03-15T02:00:00Z","expires_ms":1741996800000})";
    const auto t = read_ticket(good);
    // ASSERT, not EXPECT: the lines below read through t, which holds a ticket only if the read
    // went well.
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->id, "tq2abc");
    EXPECT_EQ(t->board, board_kind::daily);
    EXPECT_EQ(t->period, "2025-03-14");
    EXPECT_EQ(t->seed, 14695981039346656037ull);
    EXPECT_EQ(t->rules, 1);
    EXPECT_EQ(t->expires_ms, 1741996800000);
    // The first rows are no ticket object at all; the later ones spoil one field each. The seed
    // fails as a bare number, with a sign, with a letter after its digits, and as
    // 18446744073709551616, which is 2^64 and so one past the largest 64-bit value. The last row
    // only lacks its closing brace, so a text cut at its very end is refused too.
    const std::string broken[] = {
        "",
        "<html>a proxy's page</html>",
        "[]",
        R"({"ticket":"tq2abc"})",
        R"({"ticket":"TQ/../x","board":"daily","period":"2025-03-14","seed":"1","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"monthly","period":"2025-03-14","seed":"1","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"March","seed":"1","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":1,"rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"-1","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"18446744073709551616","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"12x","rules":1,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"1","rules":0,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"1","rules":1.5,"expires_ms":1})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"1","rules":1,"expires_ms":-5})",
        R"({"ticket":"tq2abc","board":"daily","period":"2025-03-14","seed":"1","rules":1,"expires_ms":1)",
    };
    for (const std::string& b : broken) EXPECT_FALSE(read_ticket(b).ok()) << b;
}

TEST(answers, a_decision_is_accepted_with_its_rank_or_rejected_with_its_reason) {
    // An accepted answer must name its run and give a rank from 1 up; the second and third broken
    // rows below leave out the run and give rank 0.
    const auto yes = read_run_answer(
        R"({"accepted":true,"run":"p2v7kq3mzx4a","board":"daily","period":"2025-03-14","score":44,)"
        R"("phase":4,"steps":2671,"ended":"hit","rank":17,"best":true})");
    ASSERT_TRUE(yes.ok()) << yes.error();
    EXPECT_TRUE(yes->accepted);
    EXPECT_EQ(yes->rank, 17);
    EXPECT_EQ(yes->score, 44);
    EXPECT_TRUE(yes->best);
    // A rejection has no run, score or rank, and reads well without them. In the raw string \n is
    // the JSON escape, so the message holds a real line break once parsed, and it comes out as one
    // space.
    const auto no = read_run_answer(
        R"({"accepted":false,"board":"all-time","period":"all","reason":"score_mismatch",)"
        R"("message":"the run re-plays to 43 seconds,\nbut claims 44"})");
    ASSERT_TRUE(no.ok()) << no.error();
    EXPECT_FALSE(no->accepted);
    EXPECT_EQ(no->reason, "score_mismatch");
    EXPECT_EQ(no->message, "the run re-plays to 43 seconds, but claims 44");
    // The flag must be a real boolean, and a rejection must give a reason that is not empty. The
    // last row is a refusal, which has no "accepted" at all: it is not a decision, and
    // read_refusal below is what reads that shape.
    const std::string broken[] = {
        R"({"accepted":"yes","board":"daily","period":"all"})",
        R"({"accepted":true,"board":"daily","period":"2025-03-14","score":44,"rank":17,"best":true})",
        R"({"accepted":true,"run":"p2v7","board":"daily","period":"2025-03-14","score":44,"rank":0,"best":true})",
        R"({"accepted":false,"board":"daily","period":"2025-03-14"})",
        R"({"accepted":false,"board":"daily","period":"2025-03-14","reason":""})",
        R"({"error":"ticket_used","message":"the ticket was decided on another replay"})",
    };
    for (const std::string& b : broken) EXPECT_FALSE(read_run_answer(b).ok()) << b;
    const auto said = read_refusal(R"({"error":"ticket_used","message":"decided\non another"})");
    ASSERT_TRUE(said);
    EXPECT_EQ(said->error, "ticket_used");
    EXPECT_EQ(said->message, "decided on another");
    // The word under "error" makes a refusal; a message alone is not enough.
    EXPECT_FALSE(read_refusal(R"({"message":"no word"})"));
}

TEST(answers, a_page_and_a_neighbourhood_read_line_by_line) {
    // One good line serves three times: in the page, as the neighbourhood's own entry and below
    // it. The reader therefore does not compare ranks or players between lines.
    const std::string line =
        R"({"rank":1,"player":"k3m2x7qpab","name":"Ada","short":"k3m2","score":97,"phase":4,)"
        R"("date":"2025-03-12T19:41:15Z","run":"p2v7kq3mzx4a"})";
    const auto page = read_board_page(R"({"board":"weekly","period":"2025-03-10","players":812,)"
                                      R"("next":"97.1741.k3m2x7qpab","entries":[)" +
                                      line + "]}");
    ASSERT_TRUE(page.ok()) << page.error();
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].name, "Ada");
    EXPECT_EQ(page->entries[0].short_id, "k3m2");
    EXPECT_EQ(page->next, "97.1741.k3m2x7qpab");
    EXPECT_EQ(page->players, 812);
    // A null "next" marks the last page and reads as no cursor, and a board without players is a
    // good answer, not a failure.
    const auto last = read_board_page(
        R"({"board":"daily","period":"2025-03-10","players":0,"next":null,"entries":[]})");
    ASSERT_TRUE(last.ok());
    EXPECT_FALSE(last->next);
    const auto near =
        read_neighbourhood(R"({"board":"all-time","period":"all","players":3,"entry":)" + line +
                           R"(,"above":[],"below":[)" + line + "]}");
    ASSERT_TRUE(near.ok()) << near.error();
    EXPECT_EQ(near->below.size(), 1u);
    // A line that lacks a field, names its run oddly or is no object spoils the whole answer.
    std::string bad_lines[] = {
        R"({"rank":1,"player":"k3m2x7qpab","name":"Ada","score":97,"phase":4,"date":"x"})",
        R"({"rank":1,"player":"k3m2x7qpab","name":"Ada","score":97,"phase":4,"date":"x","run":"../../etc"})",
        R"({"rank":1,"player":"k3m2x7qpab","name":")" + std::string(80, 'a') +
            R"(","score":97,"phase":4,"date":"x","run":"p2v7"})",
        R"("a line")",
    };
    // Each bad line sits alone in a page, so the refusal of the page comes from that line and is
    // not hidden by good ones beside it.
    for (const std::string& b : bad_lines)
        EXPECT_FALSE(
            read_board_page(R"({"board":"daily","period":"all","players":1,"entries":[)" + b + "]}")
                .ok())
            << b;
    // An empty object holds no lines either, but it must not pass for an empty list.
    EXPECT_FALSE(
        read_board_page(R"({"board":"daily","period":"all","players":1,"entries":{}})").ok());
}

// The part of the token before its dot must equal the player's id. "zzzz.q5abc" has the shape of a
// token but belongs to another id, and the bare id has no secret, so both answers are refused.
TEST(answers, a_new_player_comes_with_a_token_of_their_own_id) {
    const auto p = read_player(R"({"player":"k3m2x7qpab","name":"Ada","short":"k3m2",)"
                               R"("token":"k3m2x7qpab.q5abcdefghijklmnop"})");
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p->token, "k3m2x7qpab.q5abcdefghijklmnop");
    EXPECT_FALSE(read_player(R"({"player":"k3m2x7qpab","name":"Ada","token":"zzzz.q5abc"})").ok());
    EXPECT_FALSE(read_player(R"({"player":"k3m2x7qpab","name":"Ada","token":"k3m2x7qpab"})").ok());
}

} // namespace
} // namespace gyre::net
