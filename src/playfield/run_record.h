#pragma once
// The record: the best whole seconds, as the settings file keeps it and as a run lifts it.
#include <optional>
#include <string>

namespace gyre {

class world;

/// The record a field shows and keeps.
class run_record {
  public:
    double best = 0; ///< the record shown: the stored one, or what a run lifted it to

    /// Takes in the stored record (at the launch of a field).
    void load(world& w);
    /// Lifts the record to `seconds` if they beat it; whether they did.
    bool lift(double seconds);
    /// Stores the record if it beats the stored one, read afresh: another copy of the game
    /// may have raised it.
    void keep(world& w) const;
};

/// A stored record as the game honours it: 0 for a value that is not a finite,
/// non-negative number.
double sanitise_record(std::optional<double> stored);

/// Stores the field's record if it beats the stored one, at once: what the player saw as BEST
/// is kept when a run is left by a restart, a quit or the window closing, not only at a hit.
void keep_record(world& w);

/// A record written in decimal, whole seconds.
std::string whole_number_text(double v);

} // namespace gyre
