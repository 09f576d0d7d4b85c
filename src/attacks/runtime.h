#pragma once
// Runs one moment of an attack as the sphere.
#include "attacks/vocabulary.h"

namespace gyre {

class world;
class evilsphere;

/// Does every operation of a moment, in order, within this step.
void run_moment(world& w, evilsphere& sphere, const moment& m);

/// Sets fill of the group a flash reaches.
void apply_flash(world& w, flash_kind which);

} // namespace gyre
