#pragma once
// HTTP to the boards service: one request at a time per transport, each bounded in time from
// end to end (connecting, sending, and however slowly the answer trickles in) and in the size
// of its answer, and cancelled at once when the game closes.
#include "core/result.h"
#include "settings/board_settings.h"
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gyre::net {

/// How long the client waits on the service.
struct http_timing {
    std::chrono::milliseconds connect{3000}; ///< to connect
    std::chrono::milliseconds idle{4000};    ///< for each read or write to make progress
    std::chrono::milliseconds whole{8000};   ///< for a whole request, answer and all
    std::chrono::milliseconds submit{20000}; ///< for a submission, which the service re-plays
                                             ///< before it answers
};

/// One request.
struct http_request {
    std::string method = "GET";      ///< GET, POST or DELETE
    std::string path;                ///< after the service's own path: "/v1/tickets"
    std::string body;                ///< JSON, for a POST
    std::string token;               ///< the player's token, sent as a bearer token if given
    std::size_t largest = 256 << 10; ///< the most of an answer's body that is read
    bool submission = false;         ///< a run's submission: the timing's `submit` in all
};

/// What came back.
struct http_reply {
    int status = 0;                 ///< the status
    std::string body;               ///< the body
    std::optional<int> retry_after; ///< Retry-After, in whole seconds, when given
    std::string content_type;       ///< the body's type
};

/// Carries requests to one service.
class http_transport {
  public:
    virtual ~http_transport() = default;
    /// Sends a request and waits for its answer; the failure is one line for the player
    /// ("cannot connect: connection refused", "no answer within 8 seconds").
    virtual result<http_reply> send(const http_request& r) = 0;
    /// Ends the request under way at once and every one after it (from any thread).
    virtual void cancel() = 0;
};

/// Makes a transport to a service.
using transport_maker =
    std::function<std::unique_ptr<http_transport>(const service_address&, const http_timing&)>;

/// Transports over cpp-httplib's client: plain HTTP or HTTPS with the system's certificates.
std::unique_ptr<http_transport> make_http_transport(const service_address& to,
                                                    const http_timing& timing);

/// The text of a path's part in a URL: every byte but letters, digits and "-._~" escaped.
std::string url_escaped(std::string_view part);

} // namespace gyre::net
