// The proof of survival: not the widest path from each start, only whether any path lasts.
// Against the fixed hazards that is one pass back over (step, angle) for every start at
// once; rings aimed at the marker add their aims to the state, and the states reachable
// from the starts are worked out depth first, each once, for every start that meets it.
#include "search/survival_impl.h"
#include <algorithm>
#include <unordered_set>

namespace gyre {

namespace {

// Any limit above 0 tells a touch from a miss, and the smallest is the quickest to measure.
constexpr double touch_limit = 1e-9;

// The moves of one step, standing still first: a calm path is found first where one lasts.
constexpr int moves[] = {0, 1, -1};

// How often a long pass looks at the cancel flag.
constexpr std::size_t cancel_every = 4096;

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

} // namespace

bool survival_search::impl::hit(const aimed_state& s) {
    return clearance(s, touch_limit) <= 0;
}

bool survival_search::impl::work_out_alive(const std::atomic<bool>* cancel) {
    if (alive_ready) return true;
    decide_round();
    const int first = round ? 0 : lo, last = round ? 359 : hi;
    alive.assign(static_cast<std::size_t>(steps) * row_width, 0);
    // Backwards from the last step, as the programme of the widest paths runs, keeping only
    // whether a path lasts: the marker's own hit test is skipped wherever no move of the
    // next step leads on.
    for (int t = steps; t >= 1; --t) {
        if (cancelled(cancel)) return false;
        for (int i = first; i <= last; ++i) {
            bool on = t == steps || alive_at(t + 1, i);
            if (!on && t < steps && !locked(t + 1))
                for (int d : {-1, 1})
                    on = on || ((round || within(i + d)) && alive_at(t + 1, i + d));
            if (on) on = fixed_clearance(t, i, touch_limit) > 0;
            alive[static_cast<std::size_t>(t - 1) * row_width + column(i)] = on ? 1 : 0;
        }
    }
    alive_ready = true;
    return true;
}

bool survival_search::impl::ring_dooms(const aimed_state& s) const {
    const auto& rs = live[static_cast<std::size_t>(s.t)];
    for (std::size_t j = 0; j < rings.size(); ++j) {
        const relative_table& table = relative[static_cast<std::size_t>(rings[j].shape)];
        if (rings[j].fire - 1 > s.t) {
            if (table.at(-1, 0) <= 0) return true;
            continue;
        }
        const auto at = std::find(rs.begin(), rs.end(), static_cast<int>(j));
        if (at == rs.end()) continue; // flown past
        const std::size_t q = static_cast<std::size_t>(at - rs.begin());
        if (table.at(s.t - rings[j].fire, s.i - s.aims[q]) <= 0) return true;
    }
    return false;
}

bool survival_search::impl::lasts(const aimed_state& from, const std::atomic<bool>* cancel,
                                  bool& stopped) {
    // Depth first from the root, with a stack of its own: a frame is a state and the next
    // of its moves to try. A state lasts when it is not hit and one of its moves lasts; a
    // state the fixed hazards or one ring alone already doom is not searched at all.
    struct frame {
        aimed_state s;
        int move = 0;
    };
    std::vector<frame> stack{{from, 0}};
    bool result = false, returning = false;
    std::size_t visits = 0;
    while (!stack.empty()) {
        if (++visits % cancel_every == 0 && cancelled(cancel)) {
            stopped = true;
            return false;
        }
        if (returning) {
            returning = false;
            if (result) {
                lasting[stack.back().s] = true;
                stack.pop_back();
                returning = true;
                continue;
            }
        }
        const aimed_state here = stack.back().s;
        const int t = here.t + 1;
        bool pushed = false, found = false;
        while (stack.back().move < 3 && !pushed && !found) {
            const int d = moves[stack.back().move++];
            if (d != 0 && locked(t)) continue;
            const int i = here.i + d;
            if (!within(i) || !alive_at(t, i)) continue;
            const aimed_state s = next(here, i);
            if (const auto known = lasting.find(s); known != lasting.end()) {
                found = known->second;
                continue;
            }
            if (ring_dooms(s) || hit(s)) {
                lasting.emplace(s, false);
                continue;
            }
            if (t >= steps) {
                lasting.emplace(s, true);
                found = true;
                continue;
            }
            stack.push_back({s, 0});
            pushed = true;
        }
        if (pushed) continue;
        lasting[here] = found;
        stack.pop_back();
        result = found;
        returning = true;
    }
    return result;
}

int survival_search::impl::last_death(int start) {
    // Forward from the start, every state a path can stand in unhit: the step where none is
    // left is the step where the last path is hit. Against aimed rings the states multiply
    // with the aims, so there it is the step where the last path meets a hazard or a state
    // the fixed hazards or one ring alone already doom, as the widest-path search tells it.
    const bool doomed_count = !rings.empty();
    std::unordered_set<aimed_state, aimed_state_hash> level{root(start)};
    for (int t = 1; t <= steps; ++t) {
        std::unordered_set<aimed_state, aimed_state_hash> after;
        for (const aimed_state& s : level)
            for (int d : moves) {
                if (d != 0 && locked(t)) continue;
                const int i = s.i + d;
                if (!within(i)) continue;
                const aimed_state n = next(s, i);
                if (after.count(n) || hit(n)) continue;
                if (doomed_count && (!alive_at(t, i) || ring_dooms(n))) continue;
                after.insert(n);
            }
        if (after.empty()) return t;
        level = std::move(after);
    }
    return 0;
}

start_proof survival_search::prove_starts(const std::atomic<bool>* cancel) {
    impl& m = *impl_;
    start_proof out;
    if (m.steps == 0) return out;
    if (aims_at_once() > most_live_rings) { // beyond what a state can carry: nothing proven
        out.stopped = true;
        return out;
    }
    if (!m.work_out_alive(cancel)) {
        out.stopped = true;
        return out;
    }
    for (int start = m.first_start; start <= m.last_start; ++start) {
        bool lasts = false;
        if (m.rings.empty()) {
            for (int d : moves)
                lasts = lasts || ((d == 0 || !m.locked(1)) && m.within(start + d) &&
                                  m.alive_at(1, start + d));
        } else {
            lasts = m.lasts(m.root(start), cancel, out.stopped);
            if (out.stopped) return out;
        }
        if (!lasts) {
            out.start = start;
            out.step = m.last_death(start);
            return out;
        }
    }
    return out;
}

} // namespace gyre
