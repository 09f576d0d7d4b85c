// Nothing lost: the server killed with SIGKILL in the middle of a stream of submissions, then
// started again; every run it had answered as accepted is on the board, and the boards agree
// with their runs: no half entry.
#include "api_fixture.h"
#include <atomic>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace gyre::boards::kit {
namespace {

using json = nlohmann::json;

TEST_P(api_test, a_kill_9_loses_no_accepted_run) {
    std::vector<test_player> players;
    // Enough players that none reaches a player's allowance of tickets and runs.
    for (int i = 0; i < 16; ++i) players.push_back(make_player(*c, "Stream"));
    // The replays are played before the stream begins, so it submits as fast as it can.
    struct submission {
        std::size_t player;
        std::string body;
    };
    std::vector<submission> queue;
    for (int i = 0; i < 160; ++i) {
        const std::size_t who = static_cast<std::size_t>(i) % players.size();
        const json t = take_ticket(*c, players[who], i % 2 ? "daily" : "all-time");
        queue.push_back(
            {who, run_body(t["board"], t["ticket"],
                           record_board_run({std::stoull(t["seed"].get<std::string>())}))});
    }
    std::mutex m;
    std::vector<std::string> accepted;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> senders;
    for (int k = 0; k < 4; ++k)
        senders.emplace_back([&] {
            for (std::size_t i = next++; i < queue.size(); i = next++) {
                const http_answer a =
                    c->post("/v1/runs", queue[i].body, players[queue[i].player].token);
                if (a.status == 0) return; // the server is gone
                if (a.status == 200 && a.json["accepted"] == true) {
                    std::lock_guard lock(m);
                    accepted.push_back(a.json["run"]);
                }
            }
        });
    // Killed once a good part of the stream is answered, while the rest is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (next < queue.size() / 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    server->kill_now();
    for (auto& s : senders) s.join();
    ASSERT_GT(accepted.size(), 10u);

    server = std::make_unique<boards_process>(db);
    c = std::make_unique<client>(server->port());
    for (const std::string& run : accepted)
        EXPECT_EQ(c->get("/v1/runs/" + run + "/replay").status, 200) << run;
    // Each player's best is on both boards they played, and the counts agree with them.
    EXPECT_GE(c->get("/v1/boards/all-time").json["players"].get<int>(), 1);
    const std::string out = (folder.path() / "check.out").string();
    const int status = std::system(
        (boards_program() + " admin --db '" + db + "' check >" + out + " 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    // The tickets answered before the kill answer the same after it.
    const http_answer again = c->post("/v1/runs", queue[0].body, players[queue[0].player].token);
    EXPECT_EQ(again.status, 200) << again.text;
}

} // namespace
} // namespace gyre::boards::kit
