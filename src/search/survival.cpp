#include "search/survival_impl.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace gyre {

survival_search::impl::impl(const hazard_field& f, shape_tables& t, double b, int first, int last)
    : field(f), tables(t), base(b), first_start(first), last_start(last) {
    steps = f.length();
    set_up_rings();
    // A turn's room beyond the farthest a path can go, for the bands at its ends.
    lo = first_start - steps - 360;
    hi = last_start + steps + 360;
}

const hazard_shape& survival_search::impl::marker(int i) {
    marker_class(i);
    return *marker_shapes[static_cast<std::size_t>(i - lo)];
}

int survival_search::impl::marker_class(int i) {
    if (i < lo || i > hi) return tables.marker_class(angle(i));
    const std::size_t k = static_cast<std::size_t>(i - lo);
    if (marker_shapes.empty()) {
        marker_shapes.assign(static_cast<std::size_t>(hi - lo + 1), nullptr);
        marker_classes.assign(static_cast<std::size_t>(hi - lo + 1), -1);
    }
    if (!marker_shapes[k]) {
        marker_shapes[k] = &tables.marker(angle(i));
        marker_classes[k] = tables.marker_class(angle(i));
    }
    return marker_classes[k];
}

bool survival_search::impl::locked(int t) const {
    return t >= 1 && t <= field.length() &&
           field.steps[static_cast<std::size_t>(t - 1)].steering_locked;
}

namespace {

// A clearance up to a limit from what is kept of it, or worked out by `compute(limit)` and
// kept: a value below the limit it was worked out to is exact, one at it only a bound.
template <class F> double measure(measured_clearance& m, double limit, F compute) {
    if (m.limit >= 0 && (m.value < m.limit || m.limit >= limit)) return std::min(m.value, limit);
    m = {compute(limit), limit};
    return m.value;
}

// The entry of a marker class in a row, made if missing.
measured_clearance& entry(std::vector<measured_clearance>& row, std::size_t cls) {
    if (row.size() <= cls) row.resize(cls + 1);
    return row[cls];
}

} // namespace

double survival_search::impl::fixed_clearance(int t, int i, double limit) {
    limit = std::min(limit, clearance_horizon);
    if (t < 1 || t > steps) return limit;
    const std::size_t cls = static_cast<std::size_t>(marker_class(i));
    const hazard_shape& shape = within(i) ? marker(i) : tables.marker(angle(i));
    double c = limit;
    if (t <= field.length()) {
        const field_step& step = field.steps[static_cast<std::size_t>(t - 1)];
        if (step.measured_with != &tables) {
            step.measured.clear();
            step.measured_with = &tables;
        }
        c = measure(entry(step.measured, cls), limit,
                    [&](double l) { return clearance_from(step, shape, l); });
    }
    if (known.empty() || c <= 0) return c;
    if (known_cache.size() < static_cast<std::size_t>(steps))
        known_cache.resize(static_cast<std::size_t>(steps));
    const double k =
        measure(entry(known_cache[static_cast<std::size_t>(t - 1)], cls), c, [&](double l) {
            double r = l;
            for (const known_ring& ring : known) {
                const int age = t - ring.fire;
                if (r > 0 && age >= ring.first_age && age <= ring.last_age)
                    r = std::min(r, clearance_from(ring.flights, age, shape, r));
            }
            return r;
        });
    return std::min(c, k);
}

void survival_search::impl::decide_round() {
    if (round_known) return;
    round_known = true;
    round = true;
    for (int i = lo; i <= hi && round; ++i)
        round = marker_class(i) == marker_class(((i % 360) + 360) % 360);
    const int first = round ? 0 : lo, last = round ? 359 : hi;
    row_width = static_cast<std::size_t>(last - first + 1);
}

void survival_search::impl::work_out_values() {
    if (values_ready) return;
    values_ready = true;
    decide_round();
    const int first = round ? 0 : lo, last = round ? 359 : hi;
    values.assign(static_cast<std::size_t>(steps) * row_width, path_value{});
    // Backwards from the last step: what a path standing at i after step t's keys can do
    // is its own clearance there and the best of the three (or, while the keys are locked,
    // the one) places it can stand after the next step's keys.
    for (int t = steps; t >= 1; --t) {
        for (int i = first; i <= last; ++i) {
            path_value best{steps + 1, clearance_horizon};
            if (t < steps) {
                best = value(t + 1, i);
                if (!locked(t + 1))
                    for (int d : {-1, 1})
                        if ((round || within(i + d)) && better(value(t + 1, i + d), best))
                            best = value(t + 1, i + d);
            }
            // Only whether it touches, and how close it comes below what the rest of the
            // path allows, matter here; a limit above 0 still tells a touch.
            const double c = fixed_clearance(t, i, std::max(best.clear, 1e-9));
            values[static_cast<std::size_t>(t - 1) * row_width + column(i)] =
                c <= 0 ? path_value{t, 0} : path_value{best.death, std::min(c, best.clear)};
        }
    }
}

std::vector<int> survival_search::impl::path_fixed(int start) {
    work_out_values();
    std::vector<int> path;
    int i = start;
    for (int t = 1; t <= steps; ++t) {
        // Standing still first, then left, then right, among equals: a calm path.
        int pick = i;
        if (!locked(t))
            for (int d : {1, -1})
                if (within(i + d) && better(value(t, i + d), value(t, pick))) pick = i + d;
        i = pick;
        path.push_back(i);
        if (value(t, i).death == t) break; // hit here: nothing after counts
    }
    return path;
}

survival_plan survival_search::impl::finish(int start, const std::vector<int>& path, bool quick) {
    survival_plan p;
    aimed_state s = root(start);
    for (int i : path) {
        s = next(s, i);
        // A limit a hair above the least so far still finds a step that comes as close.
        const double c = clearance(s, quick ? p.least_clearance + 1e-9 : clearance_horizon);
        p.angles.push_back(angle(i));
        p.clearance.push_back(c);
        p.least_clearance = std::min(p.least_clearance, c);
        if (c <= 0) {
            p.death_step = s.t;
            break;
        }
    }
    p.survives = p.death_step == 0 && static_cast<int>(p.angles.size()) == steps;
    if (!p.survives && p.death_step == 0) p.death_step = static_cast<int>(p.angles.size()) + 1;
    // The few steps that come closest, each the tightest of a pass of its own: a run of
    // neighbouring steps near one hazard counts once.
    std::vector<int> order(p.clearance.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return p.clearance[static_cast<std::size_t>(a)] < p.clearance[static_cast<std::size_t>(b)];
    });
    constexpr int most_tightest = 5, pass = 10;
    for (int k : order) {
        if (p.clearance[static_cast<std::size_t>(k)] >= clearance_horizon ||
            static_cast<int>(p.tightest.size()) == most_tightest)
            break;
        bool near_one = false;
        for (int t : p.tightest) near_one = near_one || std::abs(t - (k + 1)) <= pass;
        if (!near_one) p.tightest.push_back(k + 1);
    }
    return p;
}

survival_search::survival_search(const hazard_field& f, shape_tables& tables, double base,
                                 int first_start, int last_start)
    : impl_(std::make_unique<impl>(f, tables, base, first_start, last_start)) {}

survival_search::~survival_search() = default;

int survival_search::length() const {
    return impl_->steps;
}

int survival_search::aims_at_once() const {
    std::size_t most = 0;
    for (const auto& rs : impl_->live) most = std::max(most, rs.size());
    return static_cast<int>(most);
}

survival_plan survival_search::plan(int start, const search_limits& limits) {
    if (impl_->rings.empty()) return impl_->finish(start, impl_->path_fixed(start));
    bool proven = true;
    const std::vector<int> path = impl_->path_aimed(start, limits, proven);
    survival_plan p = impl_->finish(start, path);
    p.proven = proven;
    p.widest = proven && p.least_clearance < limits.plateau;
    return p;
}

survival_plan survival_search::follow(int start, const std::vector<int>& path, bool quick) {
    survival_plan p = impl_->finish(start, path, quick);
    p.widest = false;
    return p;
}

int survival_search::idle_death(int start) {
    const std::vector<int> still(static_cast<std::size_t>(impl_->steps), start);
    return impl_->finish(start, still).death_step;
}

} // namespace gyre
