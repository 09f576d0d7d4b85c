#include "director/director.h"

namespace gyre {

const attack* choose_attack(random_engine& rng, const pack_director& director, int phase) {
    if (phase < 1 || phase > static_cast<int>(director.phases.size())) return director.heartbeat;
    const auto& table = director.phases[static_cast<std::size_t>(phase - 1)].draws;
    const int n = static_cast<int>(table.size());
    for (int i = 0; i + 1 < n; ++i)
        if (rng.irandom(n - 1 - i) == 1) return table[static_cast<std::size_t>(i)];
    return table.back();
}

int phase_after(const pack_director& director, int phase, int seconds) {
    // In phase order, so a jump of many seconds climbs through every phase it passes.
    for (std::size_t next = 1; next < director.phases.size(); ++next)
        if (seconds > director.phases[next].from && phase == static_cast<int>(next))
            phase = static_cast<int>(next) + 1;
    return phase;
}

} // namespace gyre
