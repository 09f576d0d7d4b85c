#pragma once
// The bodies clients send, read into what the service acts on. Each reader takes any bytes at
// all and gives the request or a refusal with its status, code and words; none trusts a size,
// a nesting or an encoding it has not checked.
#include "boards/periods.h"
#include <string>
#include <string_view>
#include <variant>

namespace gyre::boards {

/// Why the service will not do what was asked: an HTTP status, a code for programs and words
/// for people.
struct refusal {
    int status = 400;    ///< the HTTP status
    std::string code;    ///< "bad_request", "ticket_expired", ...
    std::string message; ///< the reason in words
};

/// A refusal's JSON body: {"error": CODE, "message": WORDS}.
std::string refusal_json(const refusal& r);

/// A request read, or the refusal of it.
template <class T> using read_or_refused = std::variant<T, refusal>;

/// `POST /v1/players`: {"name": NAME}.
struct player_request {
    std::string name; ///< in NFC, checked
};

/// `POST /v1/tickets`: {"board": BOARD}.
struct ticket_request {
    board_kind board = board_kind::all_time; ///< the board the run will be for
};

/// `POST /v1/runs`: {"board": BOARD, "ticket": ID, "replay": TEXT}.
struct run_request {
    board_kind board = board_kind::all_time; ///< the board the client means it for
    std::string ticket;                      ///< the ticket's id
    std::string replay;                      ///< the replay file's text
};

/// Reads a new player's body.
read_or_refused<player_request> read_player_request(std::string_view body);

/// Reads a ticket's body.
read_or_refused<ticket_request> read_ticket_request(std::string_view body);

/// Reads a run's body; a replay larger than `replay_bytes` is refused with 413.
read_or_refused<run_request> read_run_request(std::string_view body, std::size_t replay_bytes);

} // namespace gyre::boards
