#pragma once
// The service's answers read strictly: a body that is not the JSON the API describes, field by
// field, is no answer, whatever its status said. Every text the player may see is cut to one
// printable line first.
#include "core/result.h"
#include "net/board_types.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gyre::net {

/// The most of a body the client reads as an answer: far more than any page of a board.
inline constexpr std::size_t largest_answer = 256 << 10;

/// Text cut to one line the player can be shown: control characters become spaces, broken
/// UTF-8 becomes '?', and at most `most` bytes are kept, never half a character.
std::string one_line(std::string_view text, std::size_t most = 200);

/// Whether text could be one of the service's ids: 1 to 64 of a to z and 2 to 7.
bool looks_like_id(std::string_view text);

/// Whether text could be a player's token: their id, a dot, then 1 to 128 letters of an id.
bool looks_like_token(std::string_view text);

/// A refusal's body: {"error": CODE, "message": TEXT}.
struct refusal {
    std::string error;   ///< the API's word for it ("ticket_expired")
    std::string message; ///< the reason in words, one line
};

/// The refusal a body holds, if it is one.
std::optional<refusal> read_refusal(std::string_view body);

/// The new player of POST /v1/players.
result<player_made> read_player(std::string_view body);
/// The ticket of POST /v1/tickets.
result<ticket> read_ticket(std::string_view body);
/// The decision of POST /v1/runs: accepted (200) or rejected after the re-play (422).
result<run_answer> read_run_answer(std::string_view body);
/// A page of GET /v1/boards/{board}.
result<board_page> read_board_page(std::string_view body);
/// A player's neighbourhood of GET /v1/boards/{board}/players/{id}.
result<neighbourhood> read_neighbourhood(std::string_view body);

} // namespace gyre::net
