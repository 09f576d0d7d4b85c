#pragma once
// The director's tables: which attack each phase draws.
#include "core/random.h"

namespace gyre {

/// Cooldown after the title heartbeat.
inline constexpr int menu_cooldown = 100;
/// Cooldown after an attack of a run.
inline constexpr int run_cooldown = 400;
/// The title heartbeat's attack number.
inline constexpr int att_menu_number = 23;

/// Draws the attack number for a phase (0 gives the heartbeat): a cascade of
/// tests, each a fresh draw that succeeds on 1, ending in a fallback.
int choose_attack(random_engine& rng, int phase);

} // namespace gyre
