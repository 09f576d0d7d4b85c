// The boards' reads at a million runs on one board: the top 100, and a player's rank with the
// players around them, on SQLite and on PostgreSQL through the service's own store, with
// Debian's redis-server answering the same from a sorted set beside them. Each read is timed
// alone; the p99 goal is 5 ms.
#include "boards/database.h"
#include "boards/kit/service.h"
#include "boards/store.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <hiredis/hiredis.h>
#include <iostream>
#include <pqxx/pqxx>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace gyre::boards;
using clock_type = std::chrono::steady_clock;

// Fills the same million scores into each database by raw bulk statements, then registers the same
// two reads against each, so the numbers can be set side by side. Registration only stores
// lambdas; main fills everything first and runs them all at the end, so the stores and the Redis
// connection they refer to must live until then. `timed` draws a player number and `player_of`
// turns it into the id the fills wrote. The SQL texts spell out the count held in `runs`, so they
// must change together with it.
constexpr int runs = 1'000'000;

// One board's million players, each with one run, scores spread over ten minutes.
const char* fill_sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "1000000) INSERT INTO bests SELECT 'all-time', 'all', 'p' || i, 'name' || "
                       "i, 'r' || i, (i * 7919) % 600, 1, 1700000000000 + i FROM n";
// The product reaches 7919 * 1000000 = 7919000000, past a 32-bit integer, hence the bigint cast;
// without it PostgreSQL would stop with an out-of-range error. Scores run from 0 to 599 (player 1
// gets 7919 % 600 = 119), so some 1,667 players tie on each one.
const char* fill_pg =
    "INSERT INTO bests SELECT 'all-time', 'all', 'p' || i, 'name' || i, 'r' || "
    "i, (i::bigint * 7919) % 600, 1, 1700000000000::bigint + i FROM generate_series(1, "
    "1000000) i";
// The fills write to `bests` directly, so the counts per score are derived here from its rows. It
// must run after the fill, and serves both databases.
const char* count_sql = "INSERT INTO score_counts SELECT board, period, score, COUNT(*) FROM "
                        "bests GROUP BY board, period, score";

// Must match the 'p' || i of both fills, or the reads would look up players who aren't there.
std::string player_of(int i) {
    return "p" + std::to_string(i);
}

// Times each call of f alone and reports the p50 and p99 beside the mean.
template <class F> void timed(benchmark::State& state, F&& f) {
    std::vector<double> ms;
    // The fixed seed gives each benchmark the same sequence of players, so the stores answer the
    // same questions.
    std::mt19937 pick(7);
    for (auto _ : state) {
        // Drawn before the clock starts, from 1 to `runs`, the range the fills number their
        // players in.
        const int who = 1 + static_cast<int>(pick() % runs);
        const auto t0 = clock_type::now();
        f(who);
        ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // With 2000 samples this is index 1980 of the sorted times, so 19 reads were slower or equal.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// The lambdas keep a reference to the store and run long after this returns, so the caller must
// keep it alive until the benchmarks have run.
void register_store(const std::string& name, board_store& store) {
    benchmark::RegisterBenchmark(("top_100/" + name).c_str(),
                                 [&store](benchmark::State& s) {
                                     timed(s, [&](int) {
                                         benchmark::DoNotOptimize(
                                             store.page(board_kind::all_time, "all", 100, {}));
                                     });
                                 })
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("rank_with_neighbours/" + name).c_str(),
        [&store](benchmark::State& s) {
            timed(s, [&](int who) {
                // Two calls make up one timed read: the player's entry is found first, then handed
                // back to fetch the neighbours. Dereferencing it relies on the player having been
                // filled in.
                const auto e = store.entry_of(board_kind::all_time, "all", player_of(who));
                benchmark::DoNotOptimize(store.around(board_kind::all_time, "all", *e, 5));
            });
        })
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
}

struct redis_server {
    pid_t pid = -1;
    redisContext* c = nullptr;
    ~redis_server() {
        if (c) redisFree(c);
        // A pid of -1 would make kill signal every process it may, so only a real child is
        // signalled, then waited for so that no zombie stays.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Pipelines the fill: 1000 ZADD commands of 1000 members each are queued, then their replies are
// read.
void fill_redis(redisContext* c) {
    for (int from = 1; from <= runs; from += 1000) {
        std::vector<std::string> words{"ZADD", "board:all-time:all"};
        for (int i = from; i < from + 1000 && i <= runs; ++i) {
            words.push_back(std::to_string((static_cast<long long>(i) * 7919) % 600));
            words.push_back(player_of(i));
        }
        // Pointers are taken only once `words` is complete, since its growth could move the
        // strings. Hiredis formats the command into its own buffer, so they may go after the
        // append.
        std::vector<const char*> argv;
        std::vector<std::size_t> sizes;
        for (const std::string& w : words) {
            argv.push_back(w.c_str());
            sizes.push_back(w.size());
        }
        redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), sizes.data());
    }
    // The first call sends what is queued. Exactly one reply is read per command; one left over
    // would be taken as the answer to a later benchmark's read.
    for (int from = 1; from <= runs; from += 1000) {
        void* reply = nullptr;
        redisGetReply(c, &reply);
        freeReplyObject(reply);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kit::temp_folder folder;
    std::cout << "filling SQLite with " << runs << " runs on one board" << std::endl;
    const std::string sqlite_path = (folder.path() / "boards.db").string();
    // Opened before the fill, which inserts into tables that nothing here creates.
    auto sqlite_store =
        std::make_unique<board_store>(connector(*database_of("sqlite:" + sqlite_path)), 4);
    {
        sqlite3* db = nullptr;
        sqlite3_open(sqlite_path.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, fill_sql, nullptr, nullptr, nullptr);
        sqlite3_exec(db, count_sql, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    register_store("sqlite", *sqlite_store);

    std::string why;
    // Declared outside the branch because the registered benchmarks use the store after the branch
    // ends.
    std::unique_ptr<board_store> pg_store;
    if (kit::postgres_cluster* cluster = kit::postgres_cluster::shared(why)) {
        std::cout << "filling PostgreSQL with " << runs << " runs on one board" << std::endl;
        const std::string url = cluster->new_database();
        pg_store = std::make_unique<board_store>(connector(*database_of(url)), 4);
        pqxx::connection c(url);
        pqxx::work w(c);
        w.exec(fill_pg);
        w.exec(count_sql);
        w.commit();
        // VACUUM cannot run inside a transaction block, so it follows the commit on a plain
        // connection.
        pqxx::nontransaction n(c);
        n.exec("VACUUM ANALYZE");
        register_store("postgresql", *pg_store);
    } else {
        std::cout << "no PostgreSQL: " << why << std::endl;
    }

    redis_server redis;
    const std::string port = "16379";
    std::vector<std::string> args{
        "/usr/bin/redis-server", "--port", port, "--bind", "127.0.0.1", "--save", "",
        "--appendonly",          "no"};
    // Built before the fork, so the child has nothing to allocate; execv needs the closing null.
    std::vector<char*> rargv;
    for (std::string& a : args) rargv.push_back(a.data());
    rargv.push_back(nullptr);
    redis.pid = fork();
    if (redis.pid == 0) {
        // Redis goes with the benchmark, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execv(rargv[0], rargv.data());
        // Reached only if execv fails. Unlike a return, it runs none of the destructors copied
        // from the parent.
        _exit(127);
    }
    if (redis.pid > 0) {
        // The server needs a moment to listen: up to 100 tries, 50 ms apart, each freeing the
        // failed context before making another.
        for (int i = 0; i < 100 && !(redis.c && !redis.c->err); ++i) {
            if (redis.c) redisFree(redis.c);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            redis.c = redisConnect("127.0.0.1", std::stoi(port));
        }
        std::cout << "filling Redis with " << runs << " members of one sorted set" << std::endl;
        fill_redis(redis.c);
        redisContext* c = redis.c;
        benchmark::RegisterBenchmark(
            "top_100/redis",
            [c](benchmark::State& s) {
                timed(s, [&](int) {
                    freeReplyObject(
                        redisCommand(c, "ZREVRANGE board:all-time:all 0 99 WITHSCORES"));
                });
            })
            ->Iterations(2000)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            "rank_with_neighbours/redis",
            [c](benchmark::State& s) {
                timed(s, [&](int who) {
                    const std::string member = player_of(who);
                    auto* rank = static_cast<redisReply*>(
                        redisCommand(c, "ZREVRANK board:all-time:all %s", member.c_str()));
                    const long long r = rank->integer;
                    freeReplyObject(rank);
                    freeReplyObject(
                        redisCommand(c, "ZSCORE board:all-time:all %s", member.c_str()));
                    // Redis counts negative indexes from the end, so the start is held at 0: rank
                    // 2 asks for 0 to 7, where -3 would mean the third from last.
                    freeReplyObject(
                        redisCommand(c, "ZREVRANGE board:all-time:all %lld %lld WITHSCORES",
                                     std::max(0ll, r - 5), r + 5));
                });
            })
            ->Iterations(2000)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
