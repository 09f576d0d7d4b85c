#pragma once
// The survival search: over whole-degree marker angles, step by step, which starts can
// avoid every hazard of a field to its end, and the path with the widest clearance.
//
// The marker's angle moves by -1, 0 or +1 a step (the arrow keys), so from a whole start
// it stays whole and the search is finite. Hazards that the marker cannot change are
// searched by dynamic programming over (step, angle) for every start at once. Rings aimed
// at the marker add the angles they were aimed at to the state; those fields are searched
// best first, with bounds from the fixed hazards and from each ring on its own.
#include "search/clearance.h"
#include "search/field.h"
#include "search/flights.h"
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace gyre {

/// What the search finds from one start.
struct survival_plan {
    bool survives = false;         ///< the path avoids every hazard to the end of the field
    int death_step = 0;            ///< when none does: the step in which the best path is hit
    std::vector<double> angles;    ///< the marker's angle after the keys of each step, from step 1
    std::vector<double> clearance; ///< the path's clearance at each step, up to the horizon
    double least_clearance = clearance_horizon; ///< the smallest of them, as large as can be
    std::vector<int> tightest; ///< steps (from 1) of the path's smallest clearances, tightest first
    bool proven = true;        ///< false when a limit of work stopped the search short of proof
    /// The least clearance is the largest any path can keep; false when the path only shows
    /// that at least so much can be kept (above the search's plateau).
    bool widest = true;
};

/// How much work one search may do.
struct search_limits {
    std::size_t max_expansions = 0; ///< states a best-first search may expand; 0: no limit
    /// Against rings aimed at the marker, paths whose clearance stays above this all count
    /// as widest: the search takes the first it finds. Below it, the widest is exact.
    double plateau = 90;
};

/// The narrowest band of angles, side by side, from which the rest of the field can still
/// be survived, that a path passes through.
struct safe_band {
    int width = 360; ///< whole-degree angles in it; 360 when the whole orbit is safe
    int step = 0;    ///< the step (from 1) where it is narrowest; 0 when never narrower
};

/// The most rings aimed at the marker whose aims a search carries at once: a field with more
/// in flight together is beyond it, and is not searched.
inline constexpr int most_live_rings = 8;

/// Whether every start of a search lasts through its field, and where the first that
/// cannot is caught.
struct start_proof {
    int start = -1; ///< the first start (rising) from which every path is hit; -1: none
    /// The step (from 1) in which the last path from it is hit; against aimed rings, the
    /// step in which the last meets a hazard or a state the fixed hazards or one ring alone
    /// already doom.
    int step = 0;
    bool stopped = false; ///< a cancel stopped it short: nothing is proven
    /// Every start lasts, as far as a whole proof shows.
    bool survivable() const { return start < 0 && !stopped; }
};

/// The search over one field, for marker angles base + i with whole i, from starts i in
/// [first_start, last_start].
class survival_search {
  public:
    survival_search(const hazard_field& f, shape_tables& tables, double base, int first_start,
                    int last_start);
    ~survival_search();
    survival_search(const survival_search&) = delete;
    survival_search& operator=(const survival_search&) = delete;

    /// The steps the field lasts: its recorded steps and the flights of its aimed rings.
    int length() const;
    /// The most rings aimed at the marker in flight together, whose aims the search carries;
    /// a field with more than most_live_rings must not be searched.
    int aims_at_once() const;
    /// The widest path from start i: the marker stands at base + i before step 1.
    survival_plan plan(int start, const search_limits& limits = {});
    /// The plan of one given path from start i: the marker's angle offset after each step's
    /// keys, measured against the field exactly as a search's own path. Quick: only whether
    /// it survives, its least clearance and the step of it are worked out in full.
    survival_plan follow(int start, const std::vector<int>& path, bool quick = false);
    /// The narrowest safe band that a plan from this start passes through.
    safe_band narrowest_band(int start, const survival_plan& p);
    /// The first step in which a marker that never moves from base + i is hit; 0 if never.
    int idle_death(int start);
    /// Whether some path lasts from every start, without the widest of them: one pass back
    /// over (step, angle), the aims of the rings aimed at the marker in the state where
    /// there are any. `cancel`, when set, stops it short.
    start_proof prove_starts(const std::atomic<bool>* cancel = nullptr);

  private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace gyre
