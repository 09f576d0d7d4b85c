#pragma once
// The boards' API as calls: each sends one request over a transport and reads the answer
// strictly, telling apart what a later try may mend (no connection, a busy service, an answer
// that is not the boards') from a refusal that stands.
#include "net/board_types.h"
#include "net/http.h"
#include <optional>
#include <string>
#include <string_view>

namespace gyre::net {

/// Why a call brought nothing, if it did not.
enum class call_fault : std::uint8_t {
    none,        ///< it brought its answer
    unreachable, ///< no answer: no connection, a timeout, a connection cut off, a failing server
    unreadable,  ///< an answer that is not the boards' API
    busy,        ///< the service asked to come back later (429, 503)
    refused,     ///< the service refused, for good: `error` says why
};

/// What a call brought.
template <class T> struct call {
    std::optional<T> value;              ///< the answer, when it brought one
    call_fault fault = call_fault::none; ///< else why not
    std::string line;                    ///< why not, in one line for the player
    std::string error;                   ///< a refusal's word ("ticket_expired")
    std::optional<int> retry_after;      ///< seconds the service asked to wait
    /// Whether it brought its answer.
    bool ok() const { return value.has_value(); }
    /// Whether trying again later may bring one.
    bool passing() const { return fault != call_fault::none && fault != call_fault::refused; }
};

/// POST /v1/players: a new player of this name.
call<player_made> make_player(http_transport& t, std::string_view name);
/// POST /v1/tickets: a ticket for a board.
call<ticket> take_ticket(http_transport& t, const std::string& token, board_kind board);
/// POST /v1/runs: a run's replay with its ticket; accepted and rejected are both answers.
call<run_answer> submit_run(http_transport& t, const std::string& token, board_kind board,
                            const std::string& ticket_id, const std::string& replay);
/// GET /v1/boards/{board}: a page from the top of the current period, `limit` lines.
call<board_page> read_board(http_transport& t, board_kind board, int limit,
                            const std::string& period = {});
/// GET /v1/boards/{board}/players/{id}: the player's line and `around` lines either side; a
/// player with no run there is refused with "not_on_board".
call<neighbourhood> read_around(http_transport& t, board_kind board, const std::string& player,
                                int around, const std::string& period = {});
/// GET /v1/runs/{id}/replay: a run's replay file.
call<std::string> download_replay(http_transport& t, const std::string& run);
/// DELETE /v1/players/me: the player, their runs and tickets, gone from the service.
call<std::string> delete_player(http_transport& t, const std::string& token);

} // namespace gyre::net
