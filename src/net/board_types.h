#pragma once
// What the boards client and the service say to each other, as the game holds it: the boards,
// tickets, a board's entries and a submission's answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre::net {

/// The service's boards.
enum class board_kind : std::uint8_t {
    daily,    ///< one UTC day, one seed for everyone
    all_time, ///< for ever, a seed drawn for each ticket
    weekly,   ///< from Monday for seven days, a seed drawn for each ticket
};

/// Every board, in the order the game shows them.
inline constexpr board_kind every_board[] = {board_kind::all_time, board_kind::weekly,
                                             board_kind::daily};

/// The API's name of a board: "daily", "all-time", "weekly".
std::string_view board_name(board_kind b);
/// The board of an API name, if it is one.
std::optional<board_kind> board_named(std::string_view name);
/// A board as the player reads it: "Daily", "All time", "Weekly".
std::string_view board_title(board_kind b);

/// A ticket: the right to one run on a board, from the seed the service drew for it.
struct ticket {
    std::string id;                          ///< the ticket's id
    board_kind board = board_kind::all_time; ///< the board it is for
    std::string period;                      ///< the board's period it was given in
    std::uint64_t seed = 0;                  ///< the seed the run must start from
    int rules = 0;                           ///< the rules version it was given under
    std::int64_t expires_ms = 0;             ///< after this (ms since 1970 UTC) it takes no run
    bool operator==(const ticket&) const = default;
};

/// A player's line on a board: their best run there.
struct board_line {
    std::int64_t rank = 0; ///< 1 for the best
    std::string player;    ///< the player's id
    std::string name;      ///< the player's name
    std::string short_id;  ///< the first letters of the id, shown beside the name
    int score = 0;         ///< whole seconds survived
    int phase = 0;         ///< the highest phase reached
    std::string date;      ///< when the run was accepted, ISO 8601 UTC
    std::string run;       ///< the run's id, for its replay
    bool operator==(const board_line&) const = default;
};

/// A page of a board, best first.
struct board_page {
    board_kind board = board_kind::all_time; ///< the board
    std::string period;                      ///< its period
    std::int64_t players = 0;                ///< players on it in all
    std::vector<board_line> entries;         ///< the page's lines
    std::optional<std::string> next;         ///< where the next page goes on from, if any
};

/// A player's line with its neighbours.
struct neighbourhood {
    board_kind board = board_kind::all_time; ///< the board
    std::string period;                      ///< its period
    std::int64_t players = 0;                ///< players on it in all
    board_line entry;                        ///< the player's own line
    std::vector<board_line> above;           ///< those above it, nearest last
    std::vector<board_line> below;           ///< those below it, nearest first
};

/// The service's decision on a submitted run; it never changes once given.
struct run_answer {
    bool accepted = false;                   ///< on the board, or refused for good
    board_kind board = board_kind::all_time; ///< the board of the run's ticket
    std::string period;                      ///< its period
    std::string run;                         ///< the run's id (accepted)
    int score = 0;                           ///< the score it re-played to (accepted)
    std::int64_t rank = 0;                   ///< the player's rank there as it was entered
    bool best = false;                       ///< whether this run is the player's best there
    std::string reason;  ///< why not, in the API's word ("score_mismatch", "ticket_expired")
    std::string message; ///< why not, in words for the player
    bool operator==(const run_answer&) const = default;
};

/// A player as the service made them.
struct player_made {
    std::string id;    ///< the player's id
    std::string name;  ///< the name as the service keeps it
    std::string token; ///< the secret that proves the player, "ID.SECRET"
};

} // namespace gyre::net
