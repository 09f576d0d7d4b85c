// `gyre --submit REPLAY` as its library call, against the real gyre-boards: a kept board run is
// accepted (0) and, sent again, answered the same; a refused one says why (1), a file that is no
// replay is unreadable (2), and a service that cannot be reached sends nothing (3); the outbox's
// entry takes the decision.
#include "net/client_fixture.h"
#include "net/outbox.h"
#include "net/submit_command.h"
#include <fstream>
#include <sstream>

namespace gyre::net::testing {
namespace {

using namespace std::chrono_literals;

class submit_test : public client_test {
  protected:
    // A board run's replay for a ticket the game's client took, kept in a file.
    std::filesystem::path kept_run(board_kind b, bool invulnerable, ticket& t) {
        auto c = client();
        t = ready_ticket(*c, b);
        const std::filesystem::path file = data.path() / (t.id + ".gyre-replay");
        std::ofstream(file, std::ios::binary) << board_run(t, invulnerable);
        return file;
    }

    int submit(const std::filesystem::path& file, std::string& said) {
        submit_options o;
        o.data_dir = data.path();
        o.service = address();
        o.timing = quick_timing();
        std::ostringstream out, err;
        const int status = submit_replay_file(file, o, out, err);
        said = out.str() + err.str();
        return status;
    }
};

TEST_F(submit_test, a_kept_board_run_is_accepted_or_refused_with_its_reason) {
    struct row {
        board_kind board;
        bool invulnerable;
        int status;
        const char* said;
    };
    const row rows[] = {
        {board_kind::daily, false, submit_accepted, "took the run"},
        {board_kind::all_time, false, submit_accepted, "rank #1"},
        {board_kind::all_time, true, submit_rejected, "(invulnerable)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(board_name(r.board)) + (r.invulnerable ? " invulnerable" : ""));
        ticket t;
        const auto file = kept_run(r.board, r.invulnerable, t);
        std::string said;
        EXPECT_EQ(submit(file, said), r.status) << said;
        EXPECT_NE(said.find(r.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Sent again, as after an answer that was lost on its way: the same decision.
        const std::string first = said;
        EXPECT_EQ(submit(file, said), r.status) << said;
        EXPECT_EQ(said, first);
    }
}

TEST_F(submit_test, a_file_that_is_no_replay_is_unreadable_and_a_service_down_gets_nothing) {
    std::string said;
    EXPECT_EQ(submit(data.path() / "none.gyre-replay", said), submit_unreadable) << said;
    const auto junk = data.path() / "junk.gyre-replay";
    std::ofstream(junk) << "# gyre-replay 1\nthis is no replay\n";
    EXPECT_EQ(submit(junk, said), submit_unreadable) << said;
    EXPECT_NE(said.find("junk.gyre-replay"), std::string::npos) << said;

    // The game kept the run in its outbox; the service is down when it is sent by hand.
    ticket t;
    const auto file = kept_run(board_kind::all_time, false, t);
    {
        auto c = client();
        front.close();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        c->submit(t, s.str(), parse_replay(s.str()).value().score);
        ASSERT_TRUE(eventually(
            [&] {
                for (const auto& e : outbox(data.path()).read_all().entries)
                    if (e.ticket == t.id && e.attempts > 0) return true;
                return false;
            },
            5s));
    }
    EXPECT_EQ(submit(file, said), submit_not_sent) << said;
    EXPECT_NE(said.find("was not sent"), std::string::npos) << said;
    front.open();
    // The outbox's own file goes as well as the replay.
    EXPECT_EQ(submit(outbox(data.path()).folder() / (t.id + ".run"), said), submit_accepted)
        << said;
    EXPECT_EQ(submit(file, said), submit_accepted) << said;
    const auto entries = outbox(data.path()).read_all().entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, entry_state::accepted);
}

} // namespace
} // namespace gyre::net::testing
