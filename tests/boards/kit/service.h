#pragma once
// The real gyre-boards for the tests: the program started on a loopback port over a database
// of its own, a PostgreSQL cluster started in a temporary folder, and a small HTTP client.
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gyre::boards::kit {

/// A temporary folder, removed with everything in it.
class temp_folder {
  public:
    /// Makes a new one under the system's temporary folder.
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    /// Where it is.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// A PostgreSQL cluster of the tests' own, in a temporary folder on a free loopback port,
/// run as the `postgres` user when the tests run as root.
class postgres_cluster {
  public:
    /// The one cluster of this test program, started at its first use; nothing when this
    /// machine has no PostgreSQL server (the reason is in `why_not`).
    static postgres_cluster* shared(std::string& why_not);
    ~postgres_cluster();
    /// A new empty database's URL.
    std::string new_database();

  private:
    postgres_cluster() = default;
    std::filesystem::path dir_;
    std::string bin_;
    int port_ = 0;
    int databases_ = 0;
    bool started_ = false;
};

/// A running gyre-boards.
class boards_process {
  public:
    /// Starts the program on a free loopback port over `db`, with these options beside.
    boards_process(const std::string& db, const std::vector<std::string>& options = {});
    /// Stops it with SIGTERM.
    ~boards_process();
    boards_process(const boards_process&) = delete;
    boards_process& operator=(const boards_process&) = delete;
    /// Its port.
    int port() const { return port_; }
    /// Kills it at once with SIGKILL.
    void kill_now();
    /// Stops it with SIGTERM and waits; its exit status.
    int stop();
    /// What it wrote on stderr so far.
    std::string errors() const;

  private:
    int pid_ = -1;
    int port_ = 0;
    std::filesystem::path errors_;
};

/// A reply as the client saw it.
struct http_answer {
    int status = 0;                             ///< the status; 0 when there was no answer
    std::string text;                           ///< the body
    nlohmann::json json;                        ///< the body read as JSON (null if it is none)
    std::map<std::string, std::string> headers; ///< the headers, by their names in lower case
};

/// A client of one server.
class client {
  public:
    /// Talks to 127.0.0.1:port.
    explicit client(int port) : port_(port) {}
    /// POSTs a body, with a token when given.
    http_answer post(const std::string& path, const std::string& body,
                     const std::string& token = "") const;
    /// GETs a path.
    http_answer get(const std::string& path) const;
    /// DELETEs a path, with a token.
    http_answer del(const std::string& path, const std::string& token) const;

  private:
    int port_;
};

/// Sends raw bytes to 127.0.0.1:port and reads what comes back until the server closes the
/// connection or `seconds` pass; `closed` says whether the server closed it.
std::string raw_exchange(int port, const std::string& bytes, int seconds, bool* closed = nullptr);

/// A player of the tests: their id and token.
struct test_player {
    std::string id;    ///< the id
    std::string token; ///< the token
};

/// Makes a player of a name; fails the test when the service will not.
test_player make_player(const client& c, const std::string& name);

/// Takes a ticket of a board; its JSON.
nlohmann::json take_ticket(const client& c, const test_player& p, const std::string& board);

/// The body of a run's submission.
std::string run_body(const std::string& board, const std::string& ticket,
                     const std::string& replay);

/// The path of the gyre-boards program under test.
std::string boards_program();

} // namespace gyre::boards::kit
