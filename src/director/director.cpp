/*
 * Draws an attack name from a phase's table, using a varying number of random values.
 */
#include "director/director.h"
#include "attacks/catalogue.h"

namespace gyre {

namespace {

std::string_view cascade(random_engine& rng, phase_table table) {
    const int n = static_cast<int>(table.size());
    // With five attacks the second wins 4/5 * 1/4 = 1/5 of the time; a lone entry takes no draw.
    for (int i = 0; i + 1 < n; ++i)
        if (rng.irandom(n - 1 - i) == 1) return table[static_cast<std::size_t>(i)];
    return table.back();
}

} // namespace

std::string_view choose_attack(random_engine& rng, int phase) {
    if (phase < 1 || phase > static_cast<int>(phase_tables.size())) return title_heartbeat;
    return cascade(rng, phase_tables[static_cast<std::size_t>(phase - 1)]);
}

} // namespace gyre
