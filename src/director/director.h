#pragma once
// The director's tables: which attack each phase draws, and the cooldowns between attacks.
#include "core/random.h"
#include <array>
#include <span>
#include <string_view>

namespace gyre {

/// Cooldown after the title heartbeat.
inline constexpr int menu_cooldown = 100;
/// Cooldown after an attack of a run.
inline constexpr int run_cooldown = 400;

/// One phase's attacks by name, top test first, fallback last. The first draw runs
/// over as many values as the table has attacks and each later one over one fewer,
/// so every attack of a phase has the same chance.
using phase_table = std::span<const std::string_view>;

/// Phase 1, from the start click.
inline constexpr std::string_view phase_1_attacks[] = {
    "att_flower_reverse_1", "att_flower_1", "att_star_02", "att_basic_split", "att_star_01",
};
/// Phase 2, after 3 seconds.
inline constexpr std::string_view phase_2_attacks[] = {
    "att_flower_reverse_2", "att_galaxy_4", "att_flower_6",        "att_flower_3",
    "att_flower_2",         "att_star_02",  "att_basic_wall_spam", "att_star_01",
};
/// Phase 3, after 14 seconds.
inline constexpr std::string_view phase_3_attacks[] = {
    "att_flower_reverse_4", "att_flower_reverse_3", "att_flower_reverse_2",
    "att_flower_8",         "att_galaxy_4",         "att_flower_6",
    "att_flower_4",         "att_galaxy_1",         "att_basic_wall_spam",
};
/// Phase 4, after 33 seconds.
inline constexpr std::string_view phase_4_attacks[] = {
    "att_flower_hybrid_1", "att_flower_9", "att_galaxy_3",
    "att_flower_7",        "att_galaxy_2", "att_flower_5",
};

/// The tables of phases 1 to 4, in phase order.
inline constexpr std::array<phase_table, 4> phase_tables{phase_1_attacks, phase_2_attacks,
                                                         phase_3_attacks, phase_4_attacks};

/// The name of the attack a phase draws (phase 0 gives the title heartbeat without a
/// draw): a cascade of tests, each a fresh draw that succeeds on 1, ending in a fallback.
std::string_view choose_attack(random_engine& rng, int phase);

} // namespace gyre
