#pragma once
// What every polar attack's table says, moment by moment, written out as the tests expect
// it: the kind of each launch, its polar angles in order and the fields it sets.
#include "core/kinds.h"
#include "projectiles/polar.h"
#include <optional>
#include <vector>

namespace gyre::testing {

// The emitter fields a galaxy launch leaves.
struct emitter {
    double sh_offset = 0, sh_interval = 100, sh_speed = 2;
};

// One launch of a table: its kind, its polar angles in order, its fields.
struct launch {
    kind_id kind;
    std::vector<double> angles;
    polar_fields fields; // angle_offset is each angle in turn
    std::optional<emitter> sh;
};

using moments = std::vector<std::vector<launch>>; // the launches of each moment

struct attack_case {
    const char* name;
    moments launches;
};

/// Every polar attack: the flowers, the reverse flowers, the hybrid and the galaxies.
std::vector<attack_case> polar_attacks();

} // namespace gyre::testing
