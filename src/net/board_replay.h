#pragma once
// A board run's replay: the game's own replay file of the run, from a world begun for it from
// its ticket's seed, with two comment lines of its own that name the board and the ticket:
//
//   # gyre-replay 1
//   # board daily
//   # ticket tq2a...
//   # version 0.1.0
//   ...
//
// The replay reader takes them as the player's own comments, so the file plays and re-plays
// as any other; `gyre --submit FILE` finds its ticket in them.
#include "net/board_types.h"
#include "replay/replay.h"
#include <optional>
#include <string>
#include <string_view>

namespace gyre::net {

/// The board and ticket a board run's replay names.
struct board_marks {
    board_kind board = board_kind::all_time; ///< the ticket's board
    std::string ticket;                      ///< the ticket's id
    bool operator==(const board_marks&) const = default;
};

/// The replay's file with the board's and the ticket's lines after its first line.
std::string board_replay_text(const replay& r, const ticket& t);

/// The board and ticket a replay file's header names, if it names both.
std::optional<board_marks> board_marks_of(std::string_view replay_file);

/// Why the service would refuse the replay for the ticket before re-playing it (its seed,
/// where its world began, practice mode, its rules), in words; empty when it would not.
std::string board_run_problem(const replay& r, const ticket& t);

} // namespace gyre::net
