#pragma once
// Records what a running world's hazards do near the orbit, step by step, for the
// survival search; and the field of one attack, recorded on a quiet field.
#include "search/field.h"
#include <cstdint>
#include <vector>

namespace gyre {

class world;
struct attack;
struct moment;

/// Watches a world step by step. What the marker cannot change is kept as shapes; a ring
/// aimed at the marker is noted as an aimed ring instead, and its projectiles are taken
/// off the watched world, whose marker is not the one the search steers.
class field_recorder {
  public:
    /// Call before each step of w: notes which moments the sphere runs in it.
    void before_step(world& w);
    /// Call after that step: appends what it left near the orbit to `out.steps`, and the
    /// rings it aimed to `out.rings`, numbering the steps it has recorded from 1.
    void after_step(world& w, hazard_field& out);
    /// Whether every aimed ring's projectiles stood where the ring puts them.
    bool consistent() const { return consistent_; }

  private:
    std::vector<const moment*> due_; // the moments the sphere runs in this step
    double aim_ = 0;                 // the marker's angle they are aimed at
    int steps_ = 0;                  // the steps recorded so far
    std::vector<hazard_shape> near_; // the shapes of the step being recorded
    bool consistent_ = true;
};

/// The field of one attack, started on a quiet field with nothing else in flight: from the
/// step of its first moment until its last moment has run and its last hazard is gone.
/// `consistent`, when given, tells whether every aimed ring's projectiles stood where the
/// ring fires them.
/// `most_alive`, when given, gets the most hazards alive at once.
hazard_field attack_field(const attack& a, bool* consistent = nullptr, int* most_alive = nullptr);

/// The steps it takes at most: no attack's hazards fly longer.
inline constexpr int attack_field_limit = 6000;

} // namespace gyre
