#pragma once
// The online boards as the title, the run's summary and the pages see them: tickets held
// ready, a board run sent, and what the service said, each asked for in a moment and never
// waited on. The program gives the window one when it has a boards client; the web build and a
// game without a data folder have none.
#include "replay/replay.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// The boards a run can be played for from the title.
enum class board_for : std::uint8_t {
    daily,    ///< the day's seed, the same for everyone
    all_time, ///< a seed drawn for the run
};

/// The right to one run on a board: the run's world begins afresh from its seed.
struct board_ticket {
    std::string id;                     ///< the ticket's id
    board_for board = board_for::daily; ///< the board it is for
    std::uint64_t seed = 0;             ///< the seed the run's world begins from
    bool operator==(const board_ticket&) const = default;
};

/// The boards the Stats page's World view reads, in the order it shows them.
enum class board_span : std::uint8_t { all_time, weekly, daily };
/// How many boards the World view reads.
inline constexpr int board_spans = 3;

/// A player's line on a board as the World view shows it.
struct world_line {
    std::int64_t rank = 0; ///< 1 for the best
    std::string name;      ///< the player's name
    std::string short_id;  ///< the first letters of their id, told apart from a namesake
    int score = 0;         ///< whole seconds
    std::string run;       ///< the run's id, to watch it
    bool mine = false;     ///< the player's own line
    bool operator==(const world_line&) const = default;
};

/// A board as the World view shows it: its top and the player's neighbourhood.
struct world_board {
    bool came = false;              ///< the service answered
    std::string problem;            ///< why it did not, in one line
    std::string period;             ///< the board's period ("2025-03-14", "all")
    std::int64_t players = 0;       ///< players on it in all
    std::vector<world_line> top;    ///< the best twenty
    std::vector<world_line> around; ///< the player's line with five either side; none when the
                                    ///< player has no run there
    bool operator==(const world_board&) const = default;
};

/// A run's replay downloaded to watch, or why it could not be.
struct watch_came {
    std::string run;     ///< the run
    std::string text;    ///< its replay file
    std::string problem; ///< why there is none, in one line
};

/// How the boards stand, for the title and the pages.
struct boards_glance {
    bool enabled = false;        ///< the player turned them on (or --boards-url did)
    std::string service;         ///< the service's address; empty when none is set
    bool reachable = false;      ///< the service answered the last request sent to it
    std::string problem;         ///< why it did not, in one line; empty when all is well
    bool daily_ready = false;    ///< a Daily ticket is held ready
    bool all_time_ready = false; ///< an All time ticket is held ready
    int pending = 0;             ///< runs waiting to be sent
    bool registered = false;     ///< the server knows the player, by the name first given
};

/// The game's way to the online boards.
class boards_port {
  public:
    virtual ~boards_port() = default;
    /// Takes in what came back from the service since the last call; once a frame.
    virtual void poll() = 0;
    /// How the boards stand.
    virtual boards_glance glance() const = 0;
    /// A ticket held ready for a board, taken out (another is fetched); none when the boards
    /// are off or none could be fetched.
    virtual std::optional<board_ticket> take_ticket(board_for b) = 0;
    /// A board run that ended, its replay holding that run alone: kept in the outbox at once
    /// and sent when the service can be reached.
    virtual void submit(const board_ticket& t, const replay& r) = 0;
    /// The line the run's summary adds for a run sent, as the service has answered so far:
    /// "Daily #3 · All time #41", "Daily: waiting to be sent", "Not on the board: ...".
    virtual std::string standing(const std::string& ticket) const = 0;
    /// A refusal of a run, once, for the title's line; empty when there is none new.
    virtual std::string take_news() = 0;

    /// Turns the boards on or off, for the server the settings name.
    virtual void turn(bool on) = 0;
    /// The player's name; empty when none is chosen yet.
    virtual std::string name() const = 0;
    /// Sets the player's name; why it cannot be, or empty.
    virtual std::string rename(const std::string& name) = 0;
    /// Makes a name up for the player (a pad player's), and sets it.
    virtual void make_up_name() = 0;
    /// Asks the server to delete the player and their runs; take_news() says how it went.
    virtual void delete_runs() = 0;

    /// Asks for a board's top and the player's neighbourhood, anew.
    virtual void ask_world(board_span b) = 0;
    /// A board as the last answers have it.
    virtual world_board world(board_span b) const = 0;
    /// Asks for a run's replay, to watch it.
    virtual void ask_watch(const std::string& run) = 0;
    /// The replay asked for, once it came or could not.
    virtual std::optional<watch_came> take_watch() = 0;
    /// The latest refusal of a run of this player's, in one line for the Stats page; empty
    /// when none was refused.
    virtual std::string last_refusal() const = 0;
};

/// A board of the World view as the player reads it: "All time", "Weekly", "Daily".
inline const char* board_title(board_span b) {
    return b == board_span::all_time ? "All time" : b == board_span::weekly ? "Weekly" : "Daily";
}

/// A board's name as the player reads it: "Daily", "All time".
inline const char* board_title(board_for b) {
    return b == board_for::daily ? "Daily" : "All time";
}

} // namespace gyre
