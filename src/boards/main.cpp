// gyre-boards: the leaderboard service, or one of the operator's commands on its database.
#include "boards/admin.h"
#include "boards/command_line.h"
#include "boards/database.h"
#include "boards/http_server.h"
#include "boards/service.h"
#include "boards/store.h"
#include "boards/verify_pool.h"
#include "core/rules.h"
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {

using namespace gyre::boards;

int fail(const std::string& why) {
    std::cerr << "gyre-boards: " << why << "\n";
    return 1;
}

int serve(const boards_command_line& c, const database_url& db) {
    // SIGTERM and SIGINT are waited for by one thread of our own, which stops the server;
    // every other thread is started with them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    board_store store(connector(db), c.db_connections);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t verifiers = c.verify_threads ? c.verify_threads : cores;
    verify_pool pool(verifiers, c.verify_queue ? c.verify_queue : 4 * verifiers);
    board_service service(store, pool, c.service);
    http_server server(service, c.http, std::cerr);
    std::cout << "gyre-boards: listening on " << c.http.host << ":" << server.port() << " (rules "
              << gyre::rules_version << ", "
              << (db.dialect == gyre::boards::sql_dialect::sqlite ? "SQLite" : "PostgreSQL") << ")"
              << std::endl;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        server.stop();
    });
    const bool served = server.serve();
    // Served to its end by a signal, or failed: either way the waiting thread goes.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : fail("the server stopped listening");
}

int run(int argc, char** argv) {
    auto parsed = parse_boards_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& c = std::get<boards_command_line>(parsed);
    const auto db = database_of(c.db);
    if (!db) {
        std::cerr << "gyre-boards: --db takes sqlite:PATH or postgresql://..., not " << c.db
                  << "\n";
        return 2;
    }
    if (c.admin) return run_admin(*c.admin, *db, std::cout, std::cerr);
    return serve(c, *db);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
