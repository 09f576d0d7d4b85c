#pragma once
// The proof a pack must pass before it plays: every attack survivable from every start
// angle, alone and in every sequence the pack's director can draw, overlapping as its
// cooldown lets them.
#include "attacks/pack.h"
#include "search/analysis.h"
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace gyre {

/// A sequence of attacks the director can draw one after another, and what the search
/// found over the overlay of their fields.
struct sequence_fault {
    std::vector<const attack*> attacks; ///< in the order they start, a cooldown apart
    int start = -1;                     ///< the start angle from which nothing lasts
    int step = 0;                       ///< the step (from the first's start) where no path remains
};

/// The sequences of a pack's director to prove: for each phase, every sequence as long as
/// the longest field among its attacks spans cooldowns, drawn from that phase, and those
/// that cross into the next phase. Sequences of one attack are left out. `field_lengths` are
/// the playable attacks' lengths, the flights of their aimed rings included.
std::vector<std::vector<const attack*>> director_sequences(const pack& p,
                                                           const std::vector<int>& field_lengths);

/// The field a run meets when these fields' attacks start `spacing` steps apart.
hazard_field overlay(const std::vector<const hazard_field*>& fields, int spacing);

/// What the check of a pack found.
struct pack_verdict {
    std::vector<attack_analysis> attacks;  ///< each attack alone, in the pack's order
    std::vector<sequence_fault> sequences; ///< the sequences with no path, if any
    std::size_t sequences_proven = 0;      ///< sequences searched in all
    std::size_t longest_sequence = 1;      ///< attacks in the longest of them
    std::string over_limit;                ///< a limit the attacks broke, or empty
    /// Every attack and sequence survivable, and no limit broken.
    bool survivable() const;
};

/// How the check goes: `done` of `total` searches so far; called from the check's threads.
using check_progress = std::function<void(std::size_t done, std::size_t total)>;

/// Checks pack p on `threads` threads (0: all cores but one, at most 8); with `sequences`
/// false, attacks alone. `cancel`, when set, stops it short (the verdict is then not
/// survivable).
pack_verdict check_pack(const pack& p, bool sequences, const check_progress& progress = {},
                        const std::atomic<bool>* cancel = nullptr, unsigned threads = 0);

/// The lines that name each fault of a verdict, as `--check-pack` prints them.
std::string verdict_text(const pack_verdict& v);

} // namespace gyre
