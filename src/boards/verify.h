#pragma once
// Verification: a submitted replay read with the game's own reader and re-played with the
// game's own simulation, then held against what its ticket asked. Nothing a client claims is
// believed that the re-play did not show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gyre::boards {

/// The most a submission may hold.
struct run_limits {
    std::size_t replay_bytes = 1 << 20;            ///< the replay file's size: 1 MiB
    std::uint64_t run_steps = 2ull * 60 * 60 * 60; ///< the world's steps: two hours
};

/// What a ticket asks of the replay submitted with it.
struct run_terms {
    std::uint64_t seed = 0; ///< the seed its world must begin from
    int rules = 0;          ///< the rules it must have been played under
};

/// Why a replay was refused, or that it was not.
enum class verdict_reason {
    accepted,       ///< it re-plays to its claim
    too_large,      ///< the file or its run is larger than the limits
    unreadable,     ///< the game cannot read it: junk, cut short, broken
    wrong_rules,    ///< recorded under other rules, or naming none
    wrong_seed,     ///< its world began from another seed than the ticket's
    not_from_start, ///< its world did not begin at the game's launch
    practice_mode,  ///< played with every attack one attack
    invulnerable,   ///< C mode was on in some step
    not_one_run,    ///< another run ended before the one it claims
    no_run,         ///< the run it claims never began where it says
    wrong_end,      ///< the run ended elsewhere than where it claims
    score_mismatch, ///< the run re-plays to another score than it claims
    other_pack,     ///< played in a pack of attacks, not the built-in game the boards keep
};

/// The API's word for a reason: "score_mismatch", ...
std::string_view reason_code(verdict_reason r);

/// What the re-play of a submission found.
struct verification {
    verdict_reason reason = verdict_reason::unreadable; ///< accepted, or why not
    std::string message;                                ///< the reason in words, for the player
    int score = 0;             ///< the score the run re-played to (accepted)
    int phase = 0;             ///< the highest phase it reached (accepted)
    std::uint64_t steps = 0;   ///< the steps from its start click to its end (accepted)
    bool hit = false;          ///< it ended in a hit, rather than at its recorded end
    std::uint64_t stepped = 0; ///< the world steps the service re-played
    /// Whether the run is accepted.
    bool accepted() const { return reason == verdict_reason::accepted; }
};

/// Reads the replay and re-plays it under the limits, against the ticket's terms.
verification verify_run(std::string_view replay_file, const run_terms& terms,
                        const run_limits& limits);

} // namespace gyre::boards
