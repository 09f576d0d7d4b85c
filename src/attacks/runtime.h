#pragma once
// Runs one moment of an attack as the sphere.
#include "attacks/vocabulary.h"
#include <cstdint>

namespace gyre {

class world;

/// The working fields of the one who runs the moments, the sphere: what moments read
/// and write, kept from moment to moment and from one attack to the next.
struct working_fields {
    double offset = 0;       ///< base angle of the attacks that do not aim
    double modifier = 0;     ///< running angle of the current angle list
    double shoot_speed = 0;  ///< speed of the current ring emission
    std::uint64_t shoot = 0; ///< id of the entity just created by an emission
    double off_mod = 0;      ///< turn of offset between star rings
};

/// Does every operation of a moment, in order, within this step.
void run_moment(world& w, working_fields& sphere, const moment& m);

/// Whether a polar launch can make entities of kind k: a kind that attacks launch is
/// listed in the runtime's launched_kinds.
bool launchable(kind_id k);

/// Sets fill of the group a flash reaches.
void apply_flash(world& w, flash_kind which);

} // namespace gyre
