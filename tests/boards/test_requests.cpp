// The request bodies: what a client may send is read, anything else refused with its status.
#include "boards/requests.h"
#include <gtest/gtest.h>

namespace gyre::boards {
namespace {

// Null when the request was read. The pointer leads into r, so the result must be kept in a
// variable for as long as the refusal is used.
template <class T> const refusal* refused_of(const read_or_refused<T>& r) {
    return std::get_if<refusal>(&r);
}

TEST(requests, bodies_that_are_not_requests_are_refused_with_their_status) {
    struct row {
        const char* what;
        std::string body;
        int status;
        std::string code;
    };
    // Broken shape gives 400, a board or ticket that cannot exist 404, and an oversized replay
    // 413. The deeply nested row makes sure that 100000 open brackets end in a refusal and not in
    // exhausted recursion.
    const row rows[] = {
        {"not JSON", "name=ada", 400, "bad_request"},
        {"JSON but no object", "[\"ada\"]", 400, "bad_request"},
        {"nested past any request", std::string(100000, '[') + std::string(100000, ']'), 400,
         "bad_request"},
        {"no field", "{}", 400, "bad_request"},
        {"a field of the wrong type", "{\"board\":7,\"ticket\":\"a\",\"replay\":\"\"}", 400,
         "bad_request"},
        {"an unknown board", "{\"board\":\"monthly\",\"ticket\":\"a\",\"replay\":\"\"}", 404,
         "unknown_board"},
        {"a ticket that is no id", "{\"board\":\"daily\",\"ticket\":\"A;--\",\"replay\":\"\"}", 404,
         "unknown_ticket"},
        {"a replay too large",
         "{\"board\":\"daily\",\"ticket\":\"abc\",\"replay\":\"" + std::string(2000, 'x') + "\"}",
         413, "too_large"},
        {"a string cut short", "{\"board\":\"daily\",\"ticket\":\"ab", 400, "bad_request"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The 1000 limits the replay, not the whole body: the replay of 2000 characters gets 413,
        // while the nested body of 200000 gets 400.
        const auto read = read_run_request(r.body, 1000);
        const refusal* no = refused_of(read);
        // Stops here if the body was accepted, since the checks below go through the pointer.
        ASSERT_TRUE(no);
        EXPECT_EQ(no->status, r.status);
        EXPECT_EQ(no->code, r.code);
        EXPECT_FALSE(no->message.empty());
    }
}

TEST(requests, what_a_client_sends_is_read) {
    // The body holds a backslash and an n, which JSON decoding must turn into a real line break.
    const auto run = read_run_request(
        "{\"board\":\"weekly\",\"ticket\":\"abc234\",\"replay\":\"# gyre-replay 1\\n\"}", 1000);
    ASSERT_FALSE(refused_of(run));
    EXPECT_EQ(std::get<run_request>(run).board, board_kind::weekly);
    EXPECT_EQ(std::get<run_request>(run).ticket, "abc234");
    EXPECT_EQ(std::get<run_request>(run).replay, "# gyre-replay 1\n");

    const auto ticket = read_ticket_request("{\"board\":\"daily\"}");
    ASSERT_FALSE(refused_of(ticket));
    EXPECT_EQ(std::get<ticket_request>(ticket).board, board_kind::daily);

    // The accent comes as a JSON escape: it is decoded first, then NFC joins it to the e.
    const auto player = read_player_request("{\"name\":\"Jose\\u0301\"}");
    ASSERT_FALSE(refused_of(player));
    EXPECT_EQ(std::get<player_request>(player).name, "Jos\xc3\xa9");
    const auto bad = read_player_request("{\"name\":\"<script>\"}");
    ASSERT_TRUE(refused_of(bad));
    // The body is well formed and only the name is unacceptable, so the status is 422 and not 400.
    EXPECT_EQ(refused_of(bad)->status, 422);
}

} // namespace
} // namespace gyre::boards
