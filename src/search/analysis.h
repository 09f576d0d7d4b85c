#pragma once
// The survival search over every attack of the tables, from every whole start angle: the
// guard of the tests and the designers' table of `gyre --analyse-attacks`.
#include "attacks/pack.h"
#include "search/survival.h"
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

struct attack;

/// What the search tells of one attack started on a quiet field.
struct attack_analysis {
    std::string_view name;     ///< the attack's name
    int steps = 0;             ///< steps from its first moment until its last hazard is gone
    bool survivable = false;   ///< the keys can avoid every hazard from every start
    int impossible_start = -1; ///< a start from which nothing lasts, when there is one
    /// The smallest clearance, over every start, of the widest path from it.
    double tightest = clearance_horizon;
    /// Whether that is the widest clearance there is (else: a path keeps at least so much).
    bool tightest_exact = true;
    int tightest_start = 0; ///< the start angle where it is
    int tightest_step = 0;  ///< the step (from the first moment) where it is
    int band = 360;         ///< the narrowest safe band those paths pass through, degrees
    int band_start = 0;     ///< the start angle where it is
    int band_step = 0;      ///< and the step
    int idle_death = 0;     ///< when a marker that never moves from 90 is hit; 0: never
    bool recorded_consistently = true; ///< every aimed ring's projectiles stood where it fires them
    int impossible_step = 0; ///< the step from the impossible start (from 1) where no path remains
    int most_alive = 0;      ///< the most hazards alive at once, when recorded from an attack
};

/// The search over one attack from every whole start angle, 0 to 359.
attack_analysis analyse_attack(const attack& a, shape_tables& tables);

/// The same over a field of hazards recorded (or made) otherwise, by that name.
attack_analysis analyse_field(std::string_view name, const hazard_field& f, shape_tables& tables);

/// Every attack of pack p but its title heartbeat, in the pack's order, worked out side by
/// side on the machine's cores.
std::vector<attack_analysis> analyse_attacks(const pack& p = *builtin_pack());

/// The designers' table of those figures, one attack a line.
std::string analysis_table(const std::vector<attack_analysis>& all);

} // namespace gyre
