// The service under hostile clients, as a client sees it: rate limits per address and per
// player, a slow client cut off, and a flood of long replays refused while reads go on.
#include "api_fixture.h"
#include "core/rules.h"
#include <thread>

namespace gyre::boards::kit {
namespace {

using json = nlohmann::json;

class limits_test : public api_test {
  protected:
    std::vector<std::string> options() const override {
        return {"--rate-address",     "40", "--rate-player",  "3",
                "--rate-new-players", "2",  "--read-timeout", "1"};
    }
};

// One verifier and room for one more submission.
class flood_test : public api_test {
  protected:
    std::vector<std::string> options() const override {
        return {"--verify-threads", "1", "--verify-queue", "1"};
    }
};

TEST_P(limits_test, rate_limits_answer_429_with_when_to_come_back) {
    const test_player p = make_player(*c, "One");
    make_player(*c, "Two");
    const http_answer third = c->post("/v1/players", R"({"name":"Three"})");
    EXPECT_EQ(third.status, 429) << third.text;
    EXPECT_EQ(third.json["error"], "rate_limited");
    EXPECT_FALSE(third.headers.at("retry-after").empty());

    int tickets = 0;
    http_answer refused;
    for (int i = 0; i < 5; ++i) {
        const http_answer a = c->post("/v1/tickets", R"({"board":"daily"})", p.token);
        if (a.status == 201) ++tickets;
        if (a.status == 429) refused = a;
    }
    EXPECT_EQ(tickets, 3);
    EXPECT_EQ(refused.json["error"], "rate_limited");

    // The address's own allowance: the reads run out too.
    int answered = 0;
    int limited = 0;
    for (int i = 0; i < 60; ++i) {
        const int s = c->get("/v1/health").status;
        answered += s == 200;
        limited += s == 429;
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(limited, 0);
}

TEST_P(limits_test, a_client_that_stalls_is_cut_off) {
    bool closed = false;
    // Half a request line, then nothing: the server lets go after its read timeout.
    const std::string said = raw_exchange(server->port(), "POST /v1/runs HT", 8, &closed);
    EXPECT_TRUE(closed) << said;
}

TEST_P(flood_test, a_flood_of_long_replays_is_refused_and_reads_go_on) {
    // A world left on its title for most of two hours before its run: the longest to re-play.
    auto long_replay = [](const std::string& seed) {
        return "# gyre-replay 1\n# version 0.1.0\n# rules " + std::to_string(rules_version) +
               "\n# seed " + seed +
               "\n# run 400001 400100\n# score 1\n400000 button down\n400001 pointer 2000 "
               "2975\n400001 button up\n# end\n";
    };
    std::vector<test_player> players;
    std::vector<std::string> bodies;
    for (int i = 0; i < 6; ++i) players.push_back(make_player(*c, "Flood"));
    for (int i = 0; i < 6; ++i) {
        const json t = take_ticket(*c, players[static_cast<std::size_t>(i)], "daily");
        bodies.push_back(run_body("daily", t["ticket"], long_replay(t["seed"])));
    }
    std::vector<http_answer> answers(bodies.size());
    std::vector<std::thread> sends;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        sends.emplace_back(
            [&, i] { answers[i] = c->post("/v1/runs", bodies[i], players[i].token); });
    // While the one verifier works, the boards are read as ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(c->get("/v1/boards/daily").status, 200);
    for (auto& s : sends) s.join();
    int busy = 0;
    for (const http_answer& a : answers) {
        if (a.status == 503) {
            ++busy;
            EXPECT_EQ(a.json["error"], "busy");
            EXPECT_FALSE(a.headers.at("retry-after").empty());
        } else {
            // Re-played to its end: its second of play stands.
            EXPECT_EQ(a.status, 200) << a.text;
        }
    }
    EXPECT_GE(busy, 1);
}

INSTANTIATE_TEST_SUITE_P(on, limits_test, ::testing::Values(backend::sqlite), backend_name);
INSTANTIATE_TEST_SUITE_P(on, flood_test, ::testing::Values(backend::sqlite), backend_name);

} // namespace
} // namespace gyre::boards::kit
