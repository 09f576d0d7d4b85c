#pragma once
// The director: which attack each phase of a pack draws.
#include "attacks/pack.h"
#include "core/random.h"

namespace gyre {

/// The attack a phase draws (phase 0, or one the pack does not have, gives the title
/// heartbeat without a draw): a cascade of tests over the phase's table, top test first,
/// each a fresh draw that succeeds on 1, ending in the fallback. The first draw runs over
/// as many values as the table has attacks and each later one over one fewer, so every
/// attack of a phase has the same chance.
const attack* choose_attack(random_engine& rng, const pack_director& director, int phase);

/// The phase a run is in after `seconds` whole seconds, from the phase it was in: each
/// phase begins once more seconds than its `from` have passed.
int phase_after(const pack_director& director, int phase, int seconds);

} // namespace gyre
