#pragma once
// The API's logic, apart from HTTP: each call takes what a request carried and gives the
// reply's status and JSON body. The HTTP server routes to it; tests may call it directly.
#include "boards/rate_limit.h"
#include "boards/requests.h"
#include "boards/store.h"
#include "boards/verify_pool.h"
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gyre::boards {

/// What the service answers: a status, a body and its type, and any headers beside.
struct reply {
    int status = 200;                                         ///< the HTTP status
    std::string body;                                         ///< the body
    std::string type = "application/json";                    ///< its content type
    std::vector<std::pair<std::string, std::string>> headers; ///< headers beside
};

/// How the service is run.
struct service_options {
    run_limits limits;                         ///< the most a submission may hold
    epoch_ms ticket_life = 3 * 60 * 60 * 1000; ///< how long a ticket takes a run
    double tickets_per_minute = 30;            ///< a player's tickets and runs a minute (0: any)
    std::function<epoch_ms()> clock;           ///< the time; the system's when empty
};

/// The service over a store and a pool of verifiers.
class board_service {
  public:
    /// Serves the boards of `store`, verifying in `pool`.
    board_service(board_store& store, verify_pool& pool, service_options o);

    /// `POST /v1/players`.
    reply new_player(std::string_view body);
    /// `POST /v1/tickets`, with the request's Authorization header.
    reply new_ticket(std::string_view authorization, std::string_view body);
    /// `POST /v1/runs`, with the request's Authorization header.
    reply submit_run(std::string_view authorization, std::string_view body);
    /// `DELETE /v1/players/me`.
    reply delete_me(std::string_view authorization);
    /// `GET /v1/boards`.
    reply boards();
    /// `GET /v1/boards/{board}?period=&limit=&after=`.
    reply board_page(std::string_view board, std::string_view period, std::string_view limit,
                     std::string_view after);
    /// `GET /v1/boards/{board}/players/{id}?period=&around=`.
    reply position(std::string_view board, std::string_view player, std::string_view period,
                   std::string_view around);
    /// `GET /v1/boards/{board}/players?name=&period=`.
    reply search(std::string_view board, std::string_view name, std::string_view period);
    /// `GET /v1/runs/{id}/replay`.
    reply replay(std::string_view run);
    /// `GET /v1/health`.
    reply health();

    /// The time now, as the service keeps it.
    epoch_ms now() const;

  private:
    // The player an Authorization header proves, or the refusal.
    std::variant<player_row, refusal> authenticate(std::string_view authorization);
    // The board and period a read names (the current period when none), or the refusal.
    std::variant<std::pair<board_kind, std::string>, refusal>
    board_and_period(std::string_view board, std::string_view period);

    board_store& store_;
    verify_pool& pool_;
    service_options o_;
    std::string secret_;
    rate_limit per_player_;
};

/// A refusal as the service's reply.
reply refused(const refusal& r);

} // namespace gyre::boards
