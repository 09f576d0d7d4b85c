/*
 * Turns argv and an optional configuration file into a boards_command_line, or into the exit
 * status to end with. Most options are bound straight to the result's fields, so the defaults
 * those fields start with stay in force where the operator gives nothing. The listen address and
 * the ticket lifetime go through locals, because they need splitting or a change of unit once the
 * parse is over. The admin subcommands write to one shared admin_command, which is copied into the
 * result only when the admin words were given.
 */
#include "boards/command_line.h"
#include <CLI/CLI.hpp>
#include <iostream>

namespace gyre::boards {

namespace {

// HOST:PORT, with an IPv6 host in brackets; false when it is not one.
bool split_listen(const std::string& text, std::string& host, int& port) {
    // The last colon divides the two, so the colons inside a bracketed IPv6 host stay with the
    // host.
    const auto colon = text.rfind(':');
    // Refuses a text without a colon, one without a host (":8080") and one without a port
    // ("localhost:"); the last would make std::stoi throw.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    // The brackets are dropped from the host that is handed on; "[]" holds nothing between them
    // and is left as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep std::stoi within an int: 99999 is the largest it can meet, and the
    // range check below then refuses what lies above 65535.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(digits);
    return port <= 65535;
}

} // namespace

std::variant<boards_command_line, int> parse_boards_command_line(int argc, char** argv) {
    boards_command_line c;
    CLI::App app{"gyre-boards " GYRE_VERSION ": the Gyre leaderboard service. It accepts a run "
                 "only after re-playing its replay with the game's own simulation."};
    app.set_version_flag("--version", "gyre-boards " GYRE_VERSION, "Print the version and exit");
    app.set_config("--config", "", "Read options from FILE: one 'option = value' a line");
    std::string listen = "127.0.0.1:8080";
    int ticket_seconds = 3 * 60 * 60;
    app.add_option("--db", c.db, "The database: sqlite:PATH or postgresql://USER@HOST/NAME")
        ->required();
    app.add_option("--listen", listen, "The address to serve on, HOST:PORT (port 0: any free)")
        ->capture_default_str();
    app.add_option("--http-threads", c.http.threads, "Connections served at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.add_option("--verify-threads", c.verify_threads,
                   "Threads that re-play submissions (0: one a core)")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--verify-queue", c.verify_queue,
                   "Submissions that may wait for a verifier (0: four a verifier)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    app.add_option("--db-connections", c.db_connections, "Connections to the database")
        ->capture_default_str()
        ->check(CLI::Range(1, 512));
    app.add_option("--ticket-lifetime", ticket_seconds, "Seconds a ticket takes a run")
        ->capture_default_str()
        ->check(CLI::Range(1, 7 * 24 * 60 * 60));
    app.add_option("--rate-address", c.http.requests_per_minute,
                   "Requests a minute from one address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--rate-player", c.service.tickets_per_minute,
                   "Tickets and runs a minute of one player (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--rate-new-players", c.http.players_per_hour,
                   "New players an hour from one address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--read-timeout", c.http.read_timeout,
                   "Seconds a client may keep a request waiting")
        ->capture_default_str()
        ->check(CLI::Range(1, 600));
    app.add_option("--trusted-proxy", c.http.trusted_proxies,
                   "A load balancer's address, whose X-Forwarded-For names the client");
    app.add_option("--web-root", c.http.web_root,
                   "The game's web build (build/web, as make web writes it) to serve at /play, "
                   "with a Watch link for each run on the board page");

    CLI::App* admin = app.add_subcommand("admin", "The operator's commands on the database");
    // Exactly one command must follow the word admin; admin alone is a mistake.
    admin->require_subcommand(1);
    // --db and the rest may come before or after the words of the command.
    app.fallthrough();
    admin->fallthrough();
    // One command runs at a time, so remove-run, ban, unban and backup can share the argument
    // field; figures and check leave it empty.
    admin_command a;
    auto* remove_run = admin->add_subcommand("remove-run", "Remove a run from the boards");
    remove_run->add_option("run", a.argument, "The run's id")->required();
    auto* ban = admin->add_subcommand("ban", "Ban a player: no tickets, off the boards");
    ban->add_option("player", a.argument, "The player's id")->required();
    auto* unban = admin->add_subcommand("unban", "Let a banned player back, runs and all");
    unban->add_option("player", a.argument, "The player's id")->required();
    auto* backup = admin->add_subcommand("backup", "Copy the SQLite database while it runs");
    backup->add_option("file", a.argument, "The new file to copy into")->required();
    admin->add_subcommand("figures", "Show the players, runs, tickets and boards");
    admin->add_subcommand("check", "Check that the boards agree with their runs");

    try {
        // CLI11 throws for --help and --version too, and app.exit() prints the text that belongs
        // to each case.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; every mistake ends with status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Checked before the admin command is looked at, so a malformed --listen ends an admin call
    // with status 2 as well.
    if (!split_listen(listen, c.http.host, c.http.port)) {
        std::cerr << "gyre-boards: --listen takes HOST:PORT, not " << listen << "\n";
        return 2;
    }
    // Seconds become milliseconds: the default of 10800 gives 10,800,000. The cast comes first, so
    // the product is worked out in epoch_ms and not in int.
    c.service.ticket_life = static_cast<epoch_ms>(ticket_seconds) * 1000;
    if (admin->parsed()) {
        // Without a filter, get_subcommands() gives the commands that were parsed, here the single
        // one require_subcommand(1) lets through.
        for (CLI::App* sub : admin->get_subcommands()) a.what = sub->get_name();
        c.admin = a;
    }
    return c;
}

} // namespace gyre::boards
