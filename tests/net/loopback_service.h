#pragma once
// A service of the tests' own on a loopback port, in front of the real gyre-boards or in its
// place: it forwards every connection to the real one and counts them, or misbehaves as a
// broken service would (nothing listening, no answer at all, junk, an answer cut off halfway, an
// answer that trickles in a byte at a time).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gyre::net::testing {

/// What the service does with a connection.
enum class behaviour {
    forward, ///< passes it to the real service
    stall,   ///< takes the request and never answers
    junk,    ///< answers 200 with a body that is no JSON
    garbage, ///< answers bytes that are no HTTP at all
    cut,     ///< sends the head and half the body of an answer, then closes
    trickle, ///< answers one byte every half second
};

/// The service on its port. The port stays the same while it is closed and opened again.
class loopback_service {
  public:
    /// Listens on a free loopback port, forwarding to `backend` (0: nowhere yet).
    explicit loopback_service(int backend = 0);
    /// Stops listening and ends every connection.
    ~loopback_service();
    loopback_service(const loopback_service&) = delete;
    loopback_service& operator=(const loopback_service&) = delete;

    /// Its port.
    int port() const { return port_; }
    /// Its address, "http://127.0.0.1:PORT".
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// What it does with the connections from now on.
    void set(behaviour b, int backend = -1);
    /// Stops listening: a connection is refused, as by a service that is down.
    void close();
    /// Listens again on the same port.
    void open();
    /// Connections it has taken so far.
    int connections() const { return connections_.load(); }
    /// The request lines it forwarded so far ("GET /v1/boards/daily?limit=20").
    std::vector<std::string> requests() const;

  private:
    void accept_loop(int listener);
    void serve(int client);
    void stop_listening();
    void note_requests(const std::string& bytes);

    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> closing_{false};
    mutable std::mutex mutex_;
    behaviour behaviour_ = behaviour::forward;
    int backend_ = 0;
    int listener_ = -1;
    std::thread acceptor_;
    std::vector<std::thread> served_;
    std::vector<int> sockets_; // every connection's socket still open, to end them at once
    std::vector<std::string> requests_;
};

} // namespace gyre::net::testing
