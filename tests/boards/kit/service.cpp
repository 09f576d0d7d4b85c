/*
 * Starts the real server as a child process, over a database that may come from a PostgreSQL
 * cluster started here, and talks to it over loopback sockets. A database URL goes to
 * boards_process, which learns the port from the child's first line of output; client and
 * raw_exchange then open a new connection to that port for each call. The cluster is a static
 * shared by the whole test program, kept until exit or std::terminate. A ticket needs a player's
 * token, so make_player comes before take_ticket.
 */
#include "boards/kit/service.h"
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <pqxx/pqxx>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gyre::boards::kit {

namespace {

// Binding to port 0 makes the kernel pick a free port, which getsockname reads back. The socket is
// closed again so that PostgreSQL can bind the number itself.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

// Runs a command through the shell; its exit status.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

} // namespace

temp_folder::temp_folder() {
    // mkdtemp writes the real name over the six X's, so it needs a writable string and pattern is
    // the folder's path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "gyre-boards-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

temp_folder::~temp_folder() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Both outcomes are kept: a running cluster in one static, the reason for a failure in the other.
// Later tests get the same answer at once instead of running initdb again.
postgres_cluster* postgres_cluster::shared(std::string& why_not) {
    static std::unique_ptr<postgres_cluster> cluster;
    static std::string failed;
    if (cluster) return cluster.get();
    if (!failed.empty()) {
        why_not = failed;
        return nullptr;
    }
    std::string bin;
    // Tries the newest version first and stops at the first folder with an initdb: with 14 and 16
    // installed, 16 is used.
    for (int v = 30; v >= 9 && bin.empty(); --v) {
        const std::string dir = "/usr/lib/postgresql/" + std::to_string(v) + "/bin";
        if (std::filesystem::exists(dir + "/initdb")) bin = dir;
    }
    if (bin.empty()) {
        why_not = failed = "no PostgreSQL server is installed (initdb not found)";
        return nullptr;
    }
    auto c = std::unique_ptr<postgres_cluster>(new postgres_cluster());
    c->bin_ = bin;
    c->port_ = free_port();
    std::string pattern = "/tmp/gyre-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        why_not = failed = "cannot make the cluster's folder";
        return nullptr;
    }
    c->dir_ = pattern;
    // As root the server runs as the postgres user, which PostgreSQL insists on.
    const bool root = geteuid() == 0;
    const std::string as = root ? "runuser -u postgres -- " : "";
    // mkdtemp opens the folder to its creator alone, here root, so initdb could not write into it
    // as postgres without this change of owner.
    if (root && shell("chown postgres " + quoted(c->dir_.string())) != 0) {
        why_not = failed = "cannot give the cluster's folder to the postgres user";
        return nullptr;
    }
    const std::string data = (c->dir_ / "data").string();
    const std::string log = (c->dir_ / "log").string();
    // Trust authentication is why the URLs from new_database carry no password. Skipping the sync
    // saves time on data that is thrown away.
    if (shell(as + quoted(bin + "/initdb") + " -D " + quoted(data) +
              " -A trust -U gyre -E UTF8 --no-sync >" + quoted(c->dir_.string() + "/initdb.log") +
              " 2>&1") != 0) {
        why_not = failed = "initdb failed: see " + c->dir_.string() + "/initdb.log";
        return nullptr;
    }
    // The Unix socket goes into the cluster's own folder, so the server needs no right to the
    // system's socket folder.
    const std::string options = "-k " + c->dir_.string() + " -p " + std::to_string(c->port_) +
                                " -h 127.0.0.1 -c fsync=on -c max_connections=300";
    // With -w pg_ctl returns only once the server is up, or after 60 seconds, so a database can be
    // created straight after.
    if (shell(as + quoted(bin + "/pg_ctl") + " -D " + quoted(data) + " -o " + quoted(options) +
              " -l " + quoted(log) + " -w -t 60 start >/dev/null 2>&1") != 0) {
        why_not = failed = "pg_ctl start failed: see " + log;
        return nullptr;
    }
    // Set only once the server runs: the destructor calls pg_ctl stop by this flag, and the early
    // returns above have no server to stop.
    c->started_ = true;
    cluster = std::move(c);
    // A program that ends by std::terminate runs no destructor: the cluster is stopped then too.
    static const std::terminate_handler before = std::set_terminate([] {
        // Must come before the earlier handler, which normally aborts and does not return.
        cluster.reset();
        if (before) before();
        std::abort();
    });
    return cluster.get();
}

// Fast mode disconnects clients instead of waiting for them to leave, and -w holds until the
// server is down, so its folder is not removed from under it.
postgres_cluster::~postgres_cluster() {
    if (started_) {
        const std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
        shell(as + quoted(bin_ + "/pg_ctl") + " -D " + quoted((dir_ / "data").string()) +
              " -m fast -w stop >/dev/null 2>&1");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string postgres_cluster::new_database() {
    const std::string base = "postgresql://gyre@127.0.0.1:" + std::to_string(port_) + "/";
    // The process id and a counter keep names apart: the second database of process 4242 is
    // boards_4242_2.
    const std::string name =
        "boards_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    pqxx::connection c(base + "postgres");
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this must not be a
    // pqxx::work.
    pqxx::nontransaction w(c);
    w.exec("CREATE DATABASE " + name);
    return base + name;
}

std::string boards_program() {
    // The benchmarks may be pointed at another build of it.
    if (const char* given = std::getenv("GYRE_BOARDS_PROGRAM")) return given;
    // Used when the environment variable of the same name is unset.
    return GYRE_BOARDS_PROGRAM;
}

// Returns only when the server has printed its address, so port() is usable at once. Throws when
// the pipe or the fork fails, or when no such line comes within 60 seconds.
boards_process::boards_process(const std::string& db, const std::vector<std::string>& options) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    // Stderr goes to a file, not a pipe: nobody has to drain it while the server runs, and
    // errors() can read it at any point.
    char pattern[] = "/tmp/gyre-boards-err-XXXXXX";
    const int err = mkstemp(pattern);
    errors_ = pattern;
    std::vector<std::string> args{boards_program(), "--db", db, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), options.begin(), options.end());
    // The pointers lead into the strings of args, which must not change from here to execv; the
    // array ends with a null, as execv requires.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test that started it, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], 1);
        dup2(err, 2);
        close(out[0]);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and static destructors
        // copied from the parent, among them the one that stops the shared cluster.
        _exit(127);
    }
    // While the parent held this end, a server that died at its start would give no end of file
    // and the loop below would wait out its 60 seconds.
    close(out[1]);
    close(err);
    if (pid < 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + boards_program());
    }
    pid_ = pid;
    // Its first line says where it listens; a start that fails says why on stderr.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The line may arrive in pieces, so they are joined until a newline; polling 200 ms at a time
    // lets the deadline be checked in between.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const auto colon = line.rfind(':', line.find(" ("));
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here; its stderr is then complete for the message.
        kill_now();
        throw std::runtime_error("gyre-boards did not start: " + line + errors());
    }
    port_ = std::atoi(line.c_str() + colon + 1);
}

boards_process::~boards_process() {
    if (pid_ > 0) stop();
    std::error_code ec;
    std::filesystem::remove(errors_, ec);
}

// SIGKILL cannot be caught, so the server gets no chance to finish anything. Setting pid_ to -1
// makes a later stop or kill do nothing instead of signalling a reused id.
void boards_process::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// A death by signal gives 128 plus its number, as shells do: 143 for an uncaught SIGTERM. With no
// process left it is -1.
int boards_process::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string boards_process::errors() const {
    std::ifstream in(errors_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// A failed exchange leaves status 0 and null JSON. A header sent twice keeps its last value.
http_answer answer_of(const httplib::Result& r) {
    http_answer a;
    if (!r) return a;
    a.status = r->status;
    a.text = r->body;
    for (const auto& [name, value] : r->headers) {
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        a.headers[lower] = value;
    }
    // The false turns parse exceptions off; a body that is not JSON comes back discarded and is
    // made null.
    a.json = nlohmann::json::parse(a.text, nullptr, false);
    if (a.json.is_discarded()) a.json = nullptr;
    return a;
}

// An empty token sends no Authorization header at all, which is how a test makes a request without
// one.
httplib::Headers auth(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

// Every request gets its own httplib client, so threads can share one client object: it holds just
// the port.
httplib::Client connect(int port) {
    // A server that refuses a body and closes while it is being sent must not end the tests.
    static const bool ignoring = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignoring;
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60, 0);
    c.set_connection_timeout(10, 0);
    return c;
}

} // namespace

http_answer client::post(const std::string& path, const std::string& body,
                         const std::string& token) const {
    auto c = connect(port_);
    return answer_of(c.Post(path.c_str(), auth(token), body, "application/json"));
}

http_answer client::get(const std::string& path) const {
    auto c = connect(port_);
    return answer_of(c.Get(path.c_str()));
}

http_answer client::del(const std::string& path, const std::string& token) const {
    auto c = connect(port_);
    return answer_of(c.Delete(path.c_str(), auth(token)));
}

// Stops at the close, a receive error or the deadline, and returns what came until then. If it
// cannot connect, it returns nothing and leaves closed as the caller set it.
std::string raw_exchange(int port, const std::string& bytes, int seconds, bool* closed) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    // The one-argument connect above hides the socket call's name here; the sockaddr argument is
    // what lets the compiler find it.
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return {};
    }
    (void)!send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string out;
    if (closed) *closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) {
            if (closed) *closed = true;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    close(s);
    return out;
}

// Uses EXPECT because ASSERT needs a function returning void; after a failure the caller goes on
// with an empty id and token.
test_player make_player(const client& c, const std::string& name) {
    const http_answer a = c.post("/v1/players", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(a.status, 201) << a.text;
    if (a.status != 201) return {};
    return {a.json["player"], a.json["token"]};
}

nlohmann::json take_ticket(const client& c, const test_player& p, const std::string& board) {
    const http_answer a = c.post("/v1/tickets", nlohmann::json{{"board", board}}.dump(), p.token);
    EXPECT_EQ(a.status, 201) << a.text;
    return a.json;
}

// dump throws on text that is not valid UTF-8, so a replay of raw bytes must be encoded before it
// comes here.
std::string run_body(const std::string& board, const std::string& ticket,
                     const std::string& replay) {
    return nlohmann::json{{"board", board}, {"ticket", ticket}, {"replay", replay}}.dump();
}

} // namespace gyre::boards::kit
