#pragma once
// How far the marker's contact shape stands from the hazards of a step, measured only
// as far as the clearance horizon.
#include "search/field.h"
#include "search/flights.h"

namespace gyre {

/// The marker's clearance from one step's hazards, up to the horizon or the limit if that is
/// less; 0 when it touches one.
double clearance_from(const field_step& s, const hazard_shape& marker,
                      double limit = clearance_horizon);

/// Works out, and keeps with the step, the marker's clearance from its hazards at every
/// whole angle of one turn from `from`: the work a search of the step would do, done ahead.
void measure_round(const field_step& s, shape_tables& tables, double from);

/// An aimed ring fired at one aim, its projectiles' flights looked up.
struct ring_flights {
    std::vector<double>
        offsets; ///< each projectile's polar angle past the aim, in [0, 360), rising
    std::vector<const flight*> flights; ///< the same projectiles' flights, in that order
    double aim = 0;                     ///< the marker's angle it was fired at
};

/// The flights of ring r fired at this aim.
ring_flights flights_of(const aimed_ring& r, double aim, shape_tables& tables);

/// The marker's clearance from such a ring at an age (0 in its fire step), up to the horizon
/// or the limit.
double clearance_from(const ring_flights& r, int age, const hazard_shape& marker,
                      double limit = clearance_horizon);

} // namespace gyre
