#pragma once
// The service over HTTP: the routes of the API, the board page and the game's web build, with
// the guards every request passes first: a cap on the body, read before nothing else;
// timeouts on slow clients; a rate limit per address; a JSON error for every refusal.
#include "boards/service.h"
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gyre::boards {

/// How the HTTP side is run.
struct http_options {
    std::string host = "127.0.0.1";           ///< the address to listen on
    int port = 8080;                          ///< the port (0: any free one)
    std::size_t threads = 32;                 ///< connections served at once
    std::size_t body_bytes = 1536 * 1024;     ///< the largest request body
    int read_timeout = 10;                    ///< seconds a client may keep us waiting
    double requests_per_minute = 600;         ///< an address's requests a minute (0: any)
    double players_per_hour = 20;             ///< new players an address may make an hour
    std::vector<std::string> trusted_proxies; ///< whose X-Forwarded-For names the client
    std::string web_root; ///< the game's web build, served at /play (empty: no /play)
};

/// A running HTTP server of the service.
class http_server {
  public:
    /// Binds the address; throws with the reason when it cannot, or when the web root is no
    /// web build.
    http_server(board_service& service, const http_options& o, std::ostream& log);
    ~http_server();
    http_server(const http_server&) = delete;
    http_server& operator=(const http_server&) = delete;

    /// The port it listens on.
    int port() const;
    /// Serves until stop(); false when listening failed.
    bool serve();
    /// Stops serving; serve() then returns.
    void stop();

  private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace gyre::boards
