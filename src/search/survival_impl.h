#pragma once
// The survival search's working state, shared by its two halves: the dynamic programme
// over the fixed hazards and the best-first search over aimed rings.
#include "search/survival.h"
#include <array>
#include <cstdint>
#include <unordered_map>

namespace gyre {

/// How far a path gets and how close it comes: later deaths first, then wider clearance.
struct path_value {
    int death = 0;    ///< the step in which it is hit; one past the field's end when never
    double clear = 0; ///< the smallest clearance before that
};

/// Whether a is the better of two path values.
inline bool better(const path_value& a, const path_value& b) {
    return a.death != b.death ? a.death > b.death : a.clear > b.clear;
}

/// A state of the best-first search: the step, the angle, and the aims that still matter.
struct aimed_state {
    int t = 0;                               ///< the step just run (0 before the first)
    int i = 0;                               ///< the marker's angle, as base + i
    std::array<int, most_live_rings> aims{}; ///< the aims of the rings live at t, as base + aim
    bool operator==(const aimed_state&) const = default;
};

/// Hashes a search state.
struct aimed_state_hash {
    std::size_t operator()(const aimed_state& s) const;
};

struct survival_search::impl {
    impl(const hazard_field& f, shape_tables& tables, double base, int first, int last);

    const hazard_field& field;
    shape_tables& tables;
    double base;
    int first_start;
    int last_start;
    int steps = 0; ///< the field's length, its rings' flights included
    int lo = 0;    ///< the lowest angle offset a path can reach
    int hi = 0;    ///< the highest

    /// The marker's angle at offset i.
    double angle(int i) const { return base + i; }
    /// The marker's shape at offset i, and its class.
    const hazard_shape& marker(int i);
    int marker_class(int i);
    std::vector<const hazard_shape*> marker_shapes; // by offset from lo, looked up once
    std::vector<int> marker_classes;
    /// Whether the keys steer in step t.
    bool locked(int t) const;
    /// The marker's clearance from the fixed hazards of step t at offset i, up to a limit.
    double fixed_clearance(int t, int i, double limit = clearance_horizon);

    // The fixed hazards' dynamic programme: value[t][i] is the best that a path standing at
    // offset i after step t's keys can do from step t on.
    /// The clearances from rings of known aim, per step, per marker class.
    std::vector<std::vector<measured_clearance>> known_cache;
    std::vector<path_value> values;
    bool values_ready = false;
    /// Whether every angle a path can reach has the marker shape of the same angle a whole
    /// number of turns away in [0, 360): then the programme runs round one turn, exactly.
    bool round = false;
    std::size_t row_width = 0;
    void work_out_values();
    /// Where offset i stands in a row of values.
    std::size_t column(int i) const {
        return round ? static_cast<std::size_t>(((i % 360) + 360) % 360)
                     : static_cast<std::size_t>(i - lo);
    }
    /// Whether a path may stand at offset i.
    bool within(int i) const { return i >= lo && i <= hi; }
    const path_value& value(int t, int i) const {
        return values[static_cast<std::size_t>(t - 1) * row_width + column(i)];
    }
    std::vector<int> path_fixed(int start);

    // The aimed rings.
    struct ring_info {
        int fire = 1;      ///< fire step
        int first_age = 0; ///< the first age at which it is near the orbit
        int last_age = -1; ///< the last
        int shape = 0;     ///< which relative table bounds it
    };
    std::vector<ring_info> rings; ///< the rings whose aims the path decides
    std::vector<int> ring_index;  ///< each one's place among the field's rings
    /// Rings fired already at a known aim: fixed hazards like the rest.
    struct known_ring {
        int fire = 1;
        int first_age = 0;
        int last_age = -1;
        ring_flights flights;
    };
    std::vector<known_ring> known;
    std::vector<std::vector<int>> live; ///< per step from 0: the rings whose aim matters then
    std::vector<std::vector<int>>
        carry; ///< per step from 1: where each live ring's aim was the step before, or -1
    /// The best any path can do against one ring alone, from offset d past its aim at age k,
    /// worked out once for each different ring at the aim base.
    struct relative_table {
        int last_age = -1;
        int span = 0; // offsets from -span to span
        std::vector<double> v;
        double at(int k, int d) const;
    };
    std::vector<relative_table> relative;
    std::unordered_map<std::uint64_t, ring_flights> ring_cache;
    std::unordered_map<std::uint64_t, double> ring_clearances;

    const ring_flights& flights(int ring, int aim);
    /// The marker's clearance from a ring in step t at offset i; kept for the searches
    /// that come back to it, unless a limit below the horizon cuts it short.
    double ring_clearance(int ring, int aim, int t, int i, double limit = clearance_horizon);
    /// The marker's clearance in a state: the fixed hazards and every live ring, up to a limit.
    double clearance(const aimed_state& s, double limit = clearance_horizon);
    /// An upper bound on the best clearance any path from s can keep to the end.
    double bound(const aimed_state& s);
    /// The state after s with the marker at offset i: the rings aimed in that step take it.
    aimed_state next(const aimed_state& s, int i) const;
    void set_up_rings();
    /// The state before step 1 at a start.
    aimed_state root(int start) const;
    std::vector<int> path_aimed(int start, const search_limits& limits, bool& proven);
    /// The best-first search from a state: the states of the path it finds (or of the
    /// deepest it reached), root excluded.
    std::vector<aimed_state> search_from(const aimed_state& from, const search_limits& limits,
                                         bool& reached, bool& proven);
    /// For fields without aimed rings: per step, the width of the run of safe angles (round
    /// one turn) that each angle stands in, 0 where it is not safe.
    std::vector<std::vector<int>> band_widths;
    int fixed_band(int t, int i);

    /// Works out `round` once, for the programme and the proof alike.
    void decide_round();
    bool round_known = false;

    // The proof (survival_proof.cpp): whether a state can last to the end, nothing more.
    /// Whether the marker is hit in state s: the fixed hazards and every live ring.
    bool hit(const aimed_state& s);
    /// Per step, per column: whether a path standing there after the step's keys can last
    /// against the fixed hazards alone.
    std::vector<std::uint8_t> alive;
    bool alive_ready = false;
    bool work_out_alive(const std::atomic<bool>* cancel);
    bool alive_at(int t, int i) const {
        return alive[static_cast<std::size_t>(t - 1) * row_width + column(i)] != 0;
    }
    /// Whether some ring on its own already dooms state s, by its relative table.
    bool ring_dooms(const aimed_state& s) const;
    /// Whether some path lasts from a root against the aimed rings too; states worked out
    /// are kept in `lasting` for the starts after.
    std::unordered_map<aimed_state, bool, aimed_state_hash> lasting;
    bool lasts(const aimed_state& from, const std::atomic<bool>* cancel, bool& stopped);
    /// The step in which the last path from a start is hit; 0 when one lasts.
    int last_death(int start);

    /// The plan of a path of angle offsets from a start: its clearances and tightest steps.
    /// Quick: only its least clearance and where it falls are exact, every step's clearance
    /// is measured only as far as the least so far.
    survival_plan finish(int start, const std::vector<int>& path, bool quick = false);
};

} // namespace gyre
