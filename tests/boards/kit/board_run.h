#pragma once
// Board runs played for the tests and benchmarks: a new world from a ticket's seed, its play
// button clicked at once, recorded by the game's own recorder until the first hit.
#include <cstdint>
#include <string>

namespace gyre::boards::kit {

/// How a board run is played.
struct board_play {
    std::uint64_t seed = 0;       ///< the ticket's seed
    std::uint64_t steered = 0;    ///< steps from the start the autopilot steers; then hands off
    bool invulnerable = false;    ///< C pressed once the run has begun (a forgery)
    std::uint64_t limit = 200000; ///< steps after which it gives up waiting for the hit
};

/// The replay file of the play's run, or empty if it was not hit within its limit.
std::string record_board_run(const board_play& p);

} // namespace gyre::boards::kit
