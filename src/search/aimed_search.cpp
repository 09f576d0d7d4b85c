// The survival search's best-first half: fields with rings aimed at the marker, whose
// aims are where the path itself stood.
#include "search/survival_impl.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <queue>

namespace gyre {

namespace {

// Bounds worked out at one aim serve every other: a ring aimed elsewhere is the same ring
// turned, to the last bits of its positions. So the best-first order reads clearances to a
// millionth of a pixel: paths that differ by less count as equals, and the deepest goes first.
constexpr double key_grain = 1e6;

long long key_of(double clearance) {
    return static_cast<long long>(std::floor(clearance * key_grain));
}

// A ring and an aim in 24 bits; an age and an angle above them.
std::uint64_t ring_key(int ring, int aim) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(aim)) << 8) |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(ring));
}

} // namespace

std::size_t aimed_state_hash::operator()(const aimed_state& s) const {
    std::uint64_t h = static_cast<std::uint32_t>(s.t) * 0x9e3779b97f4a7c15ull;
    h ^= static_cast<std::uint32_t>(s.i) + 0x7f4a7c159e3779b9ull + (h << 6) + (h >> 2);
    for (int a : s.aims) h ^= static_cast<std::uint32_t>(a) + 0x9e3779b9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

double survival_search::impl::relative_table::at(int k, int d) const {
    if (k > last_age || d < -span || d > span) return clearance_horizon;
    const std::size_t row =
        static_cast<std::size_t>(k + 1) * static_cast<std::size_t>(2 * span + 1);
    return v[row + static_cast<std::size_t>(d + span)];
}

void survival_search::impl::set_up_rings() {
    std::vector<int> shape_of_table; // for each relative table, a ring it was made from
    for (std::size_t r = 0; r < field.rings.size(); ++r) {
        const aimed_ring& ring = field.rings[r];
        const ring_flights rf = flights_of(ring, ring.aim.value_or(base), tables);
        int first = 1 << 30, last = -1;
        for (const flight* f : rf.flights)
            if (!f->at.empty()) {
                first = std::min(first, f->first_age);
                last = std::max(last, f->first_age + static_cast<int>(f->at.size()) - 1);
            }
        if (last < 0) continue; // it never comes near the orbit
        steps = std::max(steps, ring.fire_step + last);
        if (ring.aim) {
            known.push_back({ring.fire_step, first, last, rf});
            continue;
        }
        ring_info info{ring.fire_step, first, last, 0};
        // Rings of the same angles and speed share one relative table.
        int shape = -1;
        for (std::size_t k = 0; k < shape_of_table.size(); ++k) {
            const aimed_ring& other = field.rings[static_cast<std::size_t>(shape_of_table[k])];
            if (other.angles == ring.angles && other.speed == ring.speed)
                shape = static_cast<int>(k);
        }
        if (shape < 0) {
            shape = static_cast<int>(shape_of_table.size());
            shape_of_table.push_back(static_cast<int>(r));
        }
        info.shape = shape;
        rings.push_back(info);
        ring_index.push_back(static_cast<int>(r));
    }

    live.assign(static_cast<std::size_t>(steps + 1), {});
    carry.assign(static_cast<std::size_t>(steps + 1), {});
    for (int t = 0; t <= steps; ++t)
        for (std::size_t j = 0; j < rings.size(); ++j)
            if (rings[j].fire - 1 <= t && t <= rings[j].fire + rings[j].last_age)
                live[static_cast<std::size_t>(t)].push_back(static_cast<int>(j));
    for (int t = 1; t <= steps; ++t) {
        const auto& now = live[static_cast<std::size_t>(t)];
        const auto& before = live[static_cast<std::size_t>(t - 1)];
        for (int j : now) {
            const auto at = std::find(before.begin(), before.end(), j);
            carry[static_cast<std::size_t>(t)].push_back(
                at == before.end() ? -1 : static_cast<int>(at - before.begin()));
        }
    }

    // Each different ring on its own, at the aim base: the best clearance a path can keep
    // from it from each offset past its aim and each age, by the same programme as the
    // fixed hazards'. A path starts it at offset 0, the step before it fires.
    for (int from : shape_of_table) {
        std::size_t j = 0;
        while (ring_index[j] != from) ++j;
        const ring_info& info = rings[j];
        relative_table table;
        table.last_age = info.last_age;
        table.span = info.last_age + 2;
        const std::size_t width = static_cast<std::size_t>(2 * table.span + 1);
        table.v.assign(static_cast<std::size_t>(info.last_age + 3) * width, clearance_horizon);
        const ring_flights& rf = flights(static_cast<int>(j), 0);
        for (int k = info.last_age; k >= -1; --k)
            for (int d = -std::min(table.span, k + 2); d <= std::min(table.span, k + 2); ++d) {
                double best = 0;
                for (int step : {-1, 0, 1}) best = std::max(best, table.at(k + 1, d + step));
                const double c = k >= info.first_age
                                     ? clearance_from(rf, k, tables.marker(angle(d)))
                                     : clearance_horizon;
                table.v[static_cast<std::size_t>(k + 1) * width +
                        static_cast<std::size_t>(d + table.span)] = std::min(c, best);
            }
        relative.push_back(std::move(table));
    }
}

const ring_flights& survival_search::impl::flights(int ring, int aim) {
    const std::uint64_t key = ring_key(ring, aim);
    auto found = ring_cache.find(key);
    if (found == ring_cache.end()) {
        const aimed_ring& r =
            field.rings[static_cast<std::size_t>(ring_index[static_cast<std::size_t>(ring)])];
        found = ring_cache.emplace(key, flights_of(r, angle(aim), tables)).first;
    }
    return found->second;
}

double survival_search::impl::ring_clearance(int ring, int aim, int t, int i, double limit) {
    const ring_info& info = rings[static_cast<std::size_t>(ring)];
    const int age = t - info.fire;
    if (age < info.first_age || age > info.last_age) return std::min(limit, clearance_horizon);
    if (limit < clearance_horizon)
        return clearance_from(flights(ring, aim), age,
                              within(i) ? marker(i) : tables.marker(angle(i)), limit);
    const std::uint64_t key = ring_key(ring, aim) |
                              (static_cast<std::uint64_t>(age & 0xfff) << 24) |
                              (static_cast<std::uint64_t>(static_cast<std::uint16_t>(i)) << 36);
    auto found = ring_clearances.find(key);
    if (found != ring_clearances.end()) return found->second;
    const double c = clearance_from(flights(ring, aim), age,
                                    i >= lo && i <= hi ? marker(i) : tables.marker(angle(i)));
    ring_clearances.emplace(key, c);
    return c;
}

aimed_state survival_search::impl::root(int start) const {
    aimed_state s;
    s.t = 0;
    s.i = start;
    // The rings of step 1 are aimed at the start.
    for (std::size_t q = 0; q < live[0].size(); ++q) s.aims[q] = start;
    return s;
}

aimed_state survival_search::impl::next(const aimed_state& s, int i) const {
    aimed_state n;
    n.t = s.t + 1;
    n.i = i;
    const auto& from = carry[static_cast<std::size_t>(n.t)];
    for (std::size_t q = 0; q < from.size(); ++q)
        n.aims[q] = from[q] >= 0 ? s.aims[static_cast<std::size_t>(from[q])] : i;
    return n;
}

double survival_search::impl::clearance(const aimed_state& s, double limit) {
    double c = fixed_clearance(s.t, s.i, limit);
    const auto& rs = live[static_cast<std::size_t>(s.t)];
    for (std::size_t q = 0; q < rs.size() && c > 0; ++q)
        c = std::min(c, ring_clearance(rs[q], s.aims[q], s.t, s.i, std::min(limit, c)));
    return c;
}

double survival_search::impl::bound(const aimed_state& s) {
    work_out_values();
    double h = clearance_horizon;
    if (s.t >= 1) {
        const path_value& v = value(s.t, s.i);
        if (v.death <= steps) return 0;
        h = v.clear;
    }
    const auto& rs = live[static_cast<std::size_t>(s.t)];
    for (std::size_t j = 0; j < rings.size(); ++j) {
        const relative_table& table = relative[static_cast<std::size_t>(rings[j].shape)];
        if (rings[j].fire - 1 > s.t) {
            h = std::min(h, table.at(-1, 0));
            continue;
        }
        const auto at = std::find(rs.begin(), rs.end(), static_cast<int>(j));
        if (at == rs.end()) continue; // flown past
        const int q = static_cast<int>(at - rs.begin());
        h = std::min(h, table.at(s.t - rings[j].fire, s.i - s.aims[static_cast<std::size_t>(q)]));
    }
    return h;
}

std::vector<aimed_state> survival_search::impl::search_from(const aimed_state& from,
                                                            const search_limits& limits,
                                                            bool& reached, bool& proven) {
    struct node {
        aimed_state s;
        double g;
        int parent;
    };
    struct entry {
        long long key;
        int t;
        long long promise; // the bound above the cap, to choose among equals
        int seq;
        bool operator<(const entry& o) const {
            // Highest bound first; among equals the deepest, then the most promising, then
            // the first made (which stood still where it could).
            if (key != o.key) return key < o.key;
            if (t != o.t) return t < o.t;
            if (promise != o.promise) return promise < o.promise;
            return seq > o.seq;
        }
    };
    std::vector<node> nodes;
    std::priority_queue<entry> open;
    std::unordered_map<aimed_state, double, aimed_state_hash> best;
    nodes.push_back({from, clearance_horizon, -1});
    // Above the cap every path counts the same, and the search dives for the end.
    const double cap = std::min(limits.plateau, clearance_horizon);
    open.push({key_of(std::min(bound(from), cap)), from.t, 0, 0});
    best.emplace(from, clearance_horizon);
    reached = false;
    proven = true;
    int deepest = 0;
    int goal = -1;
    std::size_t expansions = 0;
    while (!open.empty()) {
        const entry e = open.top();
        open.pop();
        const node n = nodes[static_cast<std::size_t>(e.seq)];
        if (best[n.s] > n.g) continue; // a better way here came later
        if (n.s.t >= steps) {
            goal = e.seq;
            break;
        }
        if (limits.max_expansions && ++expansions > limits.max_expansions) {
            proven = false;
            break;
        }
        const node& d = nodes[static_cast<std::size_t>(deepest)];
        if (n.s.t > d.s.t || (n.s.t == d.s.t && n.g > d.g)) deepest = e.seq;
        const int t = n.s.t + 1;
        for (int step : {0, 1, -1}) {
            if (step != 0 && locked(t)) continue;
            const int i = n.s.i + step;
            if (i < lo || i > hi) continue;
            const aimed_state s = next(n.s, i);
            const double c = clearance(s);
            if (c <= 0) continue;
            const double h = bound(s);
            if (h <= 0) continue; // it cannot last to the end
            const double g = std::min(n.g, c);
            const auto [it, fresh] = best.try_emplace(s, g);
            if (!fresh) {
                if (it->second >= g) continue;
                it->second = g;
            }
            nodes.push_back({s, g, e.seq});
            open.push({key_of(std::min({g, h, cap})), t, key_of(std::min(g, h)),
                       static_cast<int>(nodes.size() - 1)});
        }
    }
    reached = goal >= 0;
    std::vector<aimed_state> path;
    for (int k = reached ? goal : deepest; k > 0; k = nodes[static_cast<std::size_t>(k)].parent)
        path.push_back(nodes[static_cast<std::size_t>(k)].s);
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<int> survival_search::impl::path_aimed(int start, const search_limits& limits,
                                                   bool& proven) {
    bool reached = false;
    const std::vector<aimed_state> states = search_from(root(start), limits, reached, proven);
    // When no path lasts, the deepest one the search reached.
    std::vector<int> path;
    for (const aimed_state& s : states) path.push_back(s.i);
    return path;
}

int survival_search::impl::fixed_band(int t, int i) {
    work_out_values();
    if (!round) {
        // Off the single turn: count outward.
        int width = value(t, i).death > steps ? 1 : 0;
        for (int way : {-1, 1})
            for (int d = 1; width > 0 && width < 360 && within(i + way * d); ++d) {
                if (value(t, i + way * d).death <= steps) break;
                ++width;
            }
        return width;
    }
    if (band_widths.empty()) {
        band_widths.assign(static_cast<std::size_t>(steps), {});
        for (int s = 1; s <= steps; ++s) {
            std::vector<int>& w = band_widths[static_cast<std::size_t>(s - 1)];
            w.assign(360, 0);
            // Runs of safe angles round the turn, each angle given its run's width.
            int unsafe = -1;
            for (int a = 0; a < 360; ++a)
                if (value(s, a).death <= steps) unsafe = a;
            if (unsafe < 0) {
                w.assign(360, 360);
                continue;
            }
            for (int k = 1; k <= 360;) {
                const int a = (unsafe + k) % 360;
                if (value(s, a).death <= steps) {
                    ++k;
                    continue;
                }
                int n = 0;
                while (k + n <= 360 && value(s, (unsafe + k + n) % 360).death > steps) ++n;
                for (int m = 0; m < n; ++m) w[static_cast<std::size_t>((unsafe + k + m) % 360)] = n;
                k += n;
            }
        }
    }
    return band_widths[static_cast<std::size_t>(t - 1)][column(i)];
}

safe_band survival_search::narrowest_band(int start, const survival_plan& p) {
    safe_band band;
    if (!p.survives) return {0, p.death_step};
    aimed_state before = impl_->root(start);
    for (std::size_t k = 0; k < p.angles.size(); ++k) {
        const int i = static_cast<int>(std::lround(p.angles[k] - impl_->base));
        const aimed_state here = impl_->next(before, i);
        if (p.clearance[k] < clearance_horizon) {
            int width = 1;
            if (impl_->rings.empty()) {
                width = impl_->fixed_band(here.t, i);
            } else {
                // Against aimed rings, an angle counts as safe unless the fixed hazards or some
                // ring on its own already doom it: a full proof for each would cost a search.
                const auto safe = [&](const aimed_state& s) {
                    return impl_->within(s.i) && impl_->clearance(s) > 0 && impl_->bound(s) > 0;
                };
                for (int way : {-1, 1})
                    for (int d = 1; width < 360; ++d) {
                        if (!safe(impl_->next(before, i + way * d))) break;
                        ++width;
                    }
            }
            if (width < band.width) band = {width, here.t};
        }
        before = here;
    }
    return band;
}

} // namespace gyre
