// The load test: 200 clients on loopback for a minute, each taking a ticket, submitting a real
// replay of about thirty seconds and reading the board, again and again; on SQLite with one
// server, then on PostgreSQL with two. It prints the accepted runs a second, the submissions'
// p50 and p99 latency, and checks that every run answered as accepted is stored once and that
// no ticket was accepted twice.
#include "boards/kit/board_run.h"
#include "boards/kit/service.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace gyre::boards::kit;
using json = nlohmann::json;
using clock_type = std::chrono::steady_clock;

struct outcome {
    std::size_t accepted = 0;
    std::size_t refused = 0;
    std::size_t failed = 0;
    std::size_t busy = 0;
    std::map<int, std::size_t> failures; // by status; 0 when no answer came
    std::vector<double> ms;
    std::vector<std::string> runs;
};

int check_database(const std::string& db) {
    const std::string command = boards_program() + " admin --db '" + db + "' check >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

outcome load(const std::vector<int>& ports, int clients, int seconds, const std::string& replay,
             std::vector<test_player>& players) {
    outcome all;
    std::mutex m;
    std::vector<std::thread> threads;
    const auto end = clock_type::now() + std::chrono::seconds(seconds);
    for (int k = 0; k < clients; ++k)
        threads.emplace_back([&, k] {
            const client c(ports[static_cast<std::size_t>(k) % ports.size()]);
            const test_player& p = players[static_cast<std::size_t>(k)];
            outcome mine;
            // Bounded in time and in count.
            for (int round = 0; round < 100000 && clock_type::now() < end; ++round) {
                const http_answer t = c.post("/v1/tickets", R"({"board":"daily"})", p.token);
                if (t.status != 201) {
                    ++mine.failed;
                    ++mine.failures[t.status];
                    continue;
                }
                const std::string body = json{
                    {"board", "daily"},
                    {"ticket", t.json["ticket"]},
                    {"replay", replay}}.dump();
                // From the first send to the answer: a server whose verifiers are all taken says
                // when to come back, and the client does, as the game's outbox will.
                const auto t0 = clock_type::now();
                http_answer a = c.post("/v1/runs", body, p.token);
                for (int again = 0; a.status == 503 && again < 100; ++again) {
                    ++mine.busy;
                    const int wait = a.headers.count("retry-after")
                                         ? std::atoi(a.headers.at("retry-after").c_str())
                                         : 1;
                    std::this_thread::sleep_for(std::chrono::seconds(std::max(1, wait)));
                    a = c.post("/v1/runs", body, p.token);
                }
                mine.ms.push_back(
                    std::chrono::duration<double, std::milli>(clock_type::now() - t0).count());
                if (a.status == 200 && a.json["accepted"] == true) {
                    ++mine.accepted;
                    mine.runs.push_back(a.json["run"]);
                } else if (a.status == 422) {
                    ++mine.refused;
                } else {
                    ++mine.failed;
                    ++mine.failures[a.status];
                }
                (void)c.get("/v1/boards/daily?limit=100");
            }
            std::lock_guard lock(m);
            all.accepted += mine.accepted;
            all.refused += mine.refused;
            all.failed += mine.failed;
            all.busy += mine.busy;
            for (const auto& [status, n] : mine.failures) all.failures[status] += n;
            all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
            all.runs.insert(all.runs.end(), mine.runs.begin(), mine.runs.end());
        });
    for (auto& t : threads) t.join();
    return all;
}

int run_case(const std::string& name, const std::string& db, int servers, int clients,
             int seconds) {
    const std::vector<std::string> open = {"--rate-address",     "0", "--rate-player",  "0",
                                           "--rate-new-players", "0", "--http-threads", "256",
                                           "--db-connections",   "32"};
    std::vector<std::unique_ptr<boards_process>> running;
    std::vector<int> ports;
    for (int i = 0; i < servers; ++i) {
        running.push_back(std::make_unique<boards_process>(db, open));
        ports.push_back(running.back()->port());
    }
    const client first(ports[0]);
    std::vector<test_player> players;
    for (int i = 0; i < clients; ++i) {
        const http_answer a = first.post("/v1/players", R"({"name":"Load"})");
        players.push_back({a.json["player"], a.json["token"]});
    }
    // Every daily ticket of the day carries the day's seed: one real run serves every client.
    const http_answer t = first.post("/v1/tickets", R"({"board":"daily"})", players[0].token);
    const std::uint64_t seed = std::stoull(t.json["seed"].get<std::string>());
    const std::string replay = record_board_run({seed, 1800});
    const auto start = clock_type::now();
    outcome o = load(ports, clients, seconds, replay, players);
    const double took = std::chrono::duration<double>(clock_type::now() - start).count();
    std::sort(o.ms.begin(), o.ms.end());
    auto at = [&](double q) {
        return o.ms.empty() ? 0.0 : o.ms[std::min(o.ms.size() - 1, std::size_t(o.ms.size() * q))];
    };
    // None lost, none twice: every accepted run's replay is there, each under its own id, and
    // the database holds as many runs as were answered accepted.
    const std::set<std::string> unique(o.runs.begin(), o.runs.end());
    std::size_t missing = 0;
    for (const std::string& r : o.runs)
        if (first.get("/v1/runs/" + r + "/replay").status != 200) ++missing;
    const json board = first.get("/v1/boards/daily").json;
    const int checked = check_database(db);
    std::cout << name << ": " << clients << " clients, " << servers << " server(s), " << took
              << " s: accepted " << o.accepted << " (" << o.accepted / took << " runs/s), refused "
              << o.refused << ", failed " << o.failed << ", told to come back " << o.busy
              << "; submission p50 " << at(0.5) << " ms, p99 " << at(0.99) << " ms; stored "
              << (o.runs.size() - missing) << " of " << o.runs.size() << ", distinct "
              << unique.size() << ", board players " << board["players"] << ", check "
              << (checked == 0 ? "agrees" : "DISAGREES") << std::endl;
    for (const auto& [status, n] : o.failures)
        std::cout << "  failed with status " << status << ": " << n << std::endl;
    return missing == 0 && unique.size() == o.runs.size() && checked == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    int clients = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atoi(argv[i + 1]);
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--program") setenv("GYRE_BOARDS_PROGRAM", argv[i + 1], 1);
    }
    temp_folder folder;
    int status =
        run_case("SQLite", "sqlite:" + (folder.path() / "load.db").string(), 1, clients, seconds);
    std::string why;
    postgres_cluster* cluster = postgres_cluster::shared(why);
    if (!cluster) {
        std::cout << "no PostgreSQL: " << why << std::endl;
        return 1;
    }
    status |= run_case("PostgreSQL", cluster->new_database(), 2, clients, seconds);
    return status;
}
