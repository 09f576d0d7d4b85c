#pragma once
// How the benchmarks lay out their fields, and how they report a step's cost per entity.
#include "projectiles/polar.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace gyre::bench {

/// Where the k-th of n things stands: a golden-angle spiral over the band
/// between two distances from the sphere, so the field fills evenly.
struct spot {
    double distance; ///< from the sphere's centre
    double angle;    ///< polar angle
};
/// The k-th of n spots between the distances `inner` and `outer`.
inline spot spread(int k, int n, double inner, double outer) {
    const double t = (k + 0.5) / n;
    return {inner + (outer - inner) * t, std::fmod(137.50776405 * k, 360.0)};
}

/// Pixels a step of the straight projectiles put on the field here: they fly
/// outward, but so slowly that none reaches the removal limit in any run.
inline constexpr double drift = 0.01;

/// Petal motion that stays on the field: the radial speed swings between -0.8
/// and 0.8 (a threshold of -1 would never be tested) and the angular speed
/// between 0 and 0.4, as the spiralling flowers do.
inline polar_fields petal(const spot& s) {
    polar_fields p;
    p.central_distance = s.distance;
    p.angle_offset = s.angle;
    p.facc = 0.02;
    p.ftr = 0.8;
    p.bacc = -0.02;
    p.btr = -0.8;
    p.a_speed = 0.2;
    p.cwacc = 0.02;
    p.cwtr = 0.4;
    p.ccacc = -0.02;
    p.cctr = 0;
    return p;
}

/// Reports the entity-steps of the run: items per second, and the time one
/// entity adds to a step (in seconds, so the console shows it as "152ns").
inline void report_per_entity(benchmark::State& state, double entity_steps) {
    state.SetItemsProcessed(static_cast<std::int64_t>(entity_steps));
    state.counters["per_entity"] =
        benchmark::Counter(entity_steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace gyre::bench
