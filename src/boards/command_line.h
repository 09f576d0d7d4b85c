#pragma once
// gyre-boards' command line: the server's options (also read from a configuration file of
// `name = value` lines) and the operator's admin commands.
#include "boards/http_server.h"
#include "boards/service.h"
#include <string>
#include <variant>
#include <vector>

namespace gyre::boards {

/// What the operator asks of `gyre-boards admin`.
struct admin_command {
    std::string what;     ///< remove-run, ban, unban, backup, figures, check
    std::string argument; ///< the run, the player or the backup's file, where one is needed
};

/// Everything the command line gave.
struct boards_command_line {
    std::string db;                     ///< the --db URL
    http_options http;                  ///< where and how to listen
    service_options service;            ///< the service's limits
    std::size_t verify_threads = 0;     ///< verifiers (0: one a core)
    std::size_t verify_queue = 0;       ///< submissions waiting (0: four a verifier)
    std::size_t db_connections = 16;    ///< database connections
    std::optional<admin_command> admin; ///< an admin command instead of serving
};

/// The command line read, or the exit status when it was --help, --version or a mistake
/// (said on stderr).
std::variant<boards_command_line, int> parse_boards_command_line(int argc, char** argv);

} // namespace gyre::boards
