#include "search/clearance.h"
#include "core/field.h"
#include <algorithm>
#include <cmath>
#include <numeric>

namespace gyre {

namespace {

// A sliver of slack in every bound below: the angles they start from are worked out
// again from positions, to the last bits.
constexpr double slack = 1e-6;

// The smallest gap between the marker and n shapes sorted by an angle, walking out from
// the marker's angle both ways until no shape left that way can be nearer than the best
// found. `offset(j)` is the sorted angle of shape j, `from` the marker's on that scale;
// `gap(j, best)` the gap to shape j, or something no smaller than best when a quick
// bound shows it cannot beat it. No shape can be nearer than `chord(d)` minus `reach`
// for an angle d between them.
template <class offset_fn, class gap_fn>
double nearest(std::size_t n, double from, double inner, double reach, double limit,
               offset_fn offset, gap_fn gap) {
    double best = std::min(limit, clearance_horizon);
    if (n == 0) return best;
    const double lo = std::max(0.0, std::min(inner, orbit_radius) - slack);
    // The chord between two points d degrees apart at a radius of at least lo is at least
    // 2 lo sin(d / 2), and sin x is at least x - x^3 / 6.
    const auto bound = [&](double d) {
        const double x = rad(d) / 2;
        return 2 * lo * (x - x * x * x / 6) - reach - slack;
    };
    std::size_t first = 0, count = 0;
    {
        std::size_t a = 0, b = n;
        while (a < b) {
            const std::size_t m = (a + b) / 2;
            if (offset(m) < from)
                a = m + 1;
            else
                b = m;
        }
        first = a;
    }
    // Upward from the first shape at or past the marker's angle, then downward from the one
    // before it; each shape is visited once.
    for (std::size_t k = 0; k < n && count < n; ++k, ++count) {
        const std::size_t j = (first + k) % n;
        const double d = std::fmod(offset(j) - from + 360.0, 360.0);
        if (d > 180 || bound(d) >= best) break;
        best = std::min(best, gap(j, best));
        if (best <= 0) return 0;
    }
    for (std::size_t k = 0; k < n && count < n; ++k, ++count) {
        const std::size_t j = (first + n - 1 - k) % n;
        const double d = std::fmod(from - offset(j) + 360.0, 360.0);
        if (d > 180 || bound(d) >= best) break;
        best = std::min(best, gap(j, best));
        if (best <= 0) return 0;
    }
    return best;
}

// The gap between the marker and a shape, or no less than best when a quick bound shows it
// cannot be smaller: every point of the shape lies within its reach of its origin, so it is
// no nearer the marker than the origin is, less the reach.
double gap_or_bound(const hazard_shape& marker, const hazard_shape& h, double best) {
    const double dx = h.at.x - marker.at.x, dy = h.at.y - marker.at.y;
    const double near = best + marker.reach + h.reach + slack;
    if (dx * dx + dy * dy >= near * near) return best;
    // The origin in the marker's own frame, undoing its turn and scale.
    const double lx = (dx * marker.t.c - dy * marker.t.s) / marker.sx;
    const double ly = (dx * marker.t.s + dy * marker.t.c) / marker.sy;
    const local_rect& r = marker.rect;
    const double ex = std::max({0.0, r.left - lx, lx - r.right}) * std::fabs(marker.sx);
    const double ey = std::max({0.0, r.top - ly, ly - r.bottom}) * std::fabs(marker.sy);
    const double outside = best + h.reach + slack;
    if (ex * ex + ey * ey >= outside * outside) return best;
    return gap_between(marker, h);
}

} // namespace

double clearance_from(const field_step& s, const hazard_shape& marker, double limit) {
    const auto& hs = s.hazards;
    return nearest(
        hs.size(), marker.angle, s.inner, marker.reach + s.widest, limit,
        [&](std::size_t j) { return hs[j].angle; },
        [&](std::size_t j, double best) { return gap_or_bound(marker, hs[j], best); });
}

void measure_round(const field_step& s, shape_tables& tables, double from) {
    if (s.measured_with != &tables) {
        s.measured.clear();
        s.measured_with = &tables;
    }
    for (int k = 0; k < 360; ++k) {
        const double a = from + k;
        const std::size_t cls = static_cast<std::size_t>(tables.marker_class(a));
        if (s.measured.size() <= cls) s.measured.resize(cls + 1);
        measured_clearance& m = s.measured[cls];
        if (m.limit < clearance_horizon)
            m = {clearance_from(s, tables.marker(a), clearance_horizon), clearance_horizon};
    }
}

ring_flights flights_of(const aimed_ring& r, double aim, shape_tables& tables) {
    std::vector<double> ps;
    ps.reserve(r.angles.size());
    for (double m : r.angles) ps.push_back(aim + m);
    tables.prepare_flights(ps, r.speed);
    std::vector<std::size_t> order(r.angles.size());
    std::iota(order.begin(), order.end(), 0);
    const auto offset = [&](std::size_t i) { return wrap360(r.angles[i]); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return offset(a) < offset(b); });
    ring_flights out;
    out.aim = aim;
    for (std::size_t i : order) {
        out.offsets.push_back(offset(i));
        out.flights.push_back(&tables.flight_of(ps[i], r.speed));
    }
    return out;
}

double clearance_from(const ring_flights& r, int age, const hazard_shape& marker, double limit) {
    // Every projectile of a ring flies at the same speed from the same radius, so at one
    // age they stand at one distance from the centre (to the last bits): any near one
    // tells it.
    double inner = -1, reach = 0;
    for (const flight* f : r.flights)
        if (f->near(age)) {
            inner = f->distance[static_cast<std::size_t>(age - f->first_age)];
            reach = f->reach;
            break;
        }
    if (inner < 0) return std::min(limit, clearance_horizon);
    const double from = wrap360(marker.angle - r.aim);
    return nearest(
        r.flights.size(), from, inner - 1, marker.reach + reach, limit,
        [&](std::size_t j) { return r.offsets[j]; },
        [&](std::size_t j, double best) {
            const flight& f = *r.flights[j];
            if (!f.near(age)) return best;
            return gap_or_bound(marker, f.shape(age), best);
        });
}

} // namespace gyre
