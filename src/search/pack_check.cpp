/*
 * Checks whether the marker can last through a pack's attacks, each alone and then overlapped the
 * way the director's draws, a cooldown apart, can overlap them. check_pack records one field per
 * playable attack and searches it; the lengths found there tell director_sequences how many draws
 * can overlap, and overlay then builds each sequence from the recorded fields instead of recording
 * again. Worker threads share both passes, each job writing only to its own index of vectors sized
 * beforehand. A broken limit or a stopped check goes into over_limit, which makes survivable()
 * false whatever else was found.
 */
#include "search/pack_check.h"
#include "attacks/pack_reader.h"
#include "core/threads.h"
#include "search/recorder.h"
#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace gyre {

namespace {

// How many start slots, a cooldown apart, a field of this length reaches into.
int slots_of(int length, int cooldown) {
    // Rounds up, so a partly covered slot counts: length 250 with cooldown 100 gives 349 / 100 =
    // 3. Length 0 still gives 1, the attack's own slot. The cooldown must not be 0.
    return std::max(1, (length + cooldown - 1) / cooldown);
}

// The first start angle from which no path lasts through f, and the step its last path is
// hit in; a cancel leaves it unproven.
// `aims` is set to the most rings aimed at the marker in flight together: past
// most_live_rings nothing is searched.
sequence_fault first_dead(const hazard_field& f, shape_tables& tables,
                          const std::atomic<bool>* cancel, int& aims) {
    sequence_fault out;
    survival_search search(f, tables, 0, 0, 359);
    aims = search.aims_at_once();
    // The caller learns of this case from aims, not from the fault returned, so it has to test
    // aims as well.
    if (aims > most_live_rings) return out;
    const start_proof proof = search.prove_starts(cancel);
    out.start = proof.start;
    out.step = proof.step;
    return out;
}

// What to say of an attack or a sequence with more aimed rings in flight than a search follows.
std::string too_many_aims(const std::string& what, int aims) {
    return what + " has " + std::to_string(aims) +
           " rings aimed at the marker in flight at once, more than the limit of " +
           std::to_string(most_live_rings);
}

// Every sequence of `length` attacks whose first `prefix` come from `first` and the rest
// from `rest`, added to `out` once each.
void sequences_of(const std::vector<const attack*>& first, const std::vector<const attack*>& rest,
                  std::size_t prefix, std::size_t length,
                  std::set<std::vector<const attack*>>& out) {
    // One index per position, counted up like an odometer with the last position turning fastest.
    // With 2 attacks in first, 3 in rest, prefix 1 and length 3 it makes 2 * 3 * 3 = 18 sequences,
    // before the set drops repeats. The length must be at least 1, since only position 0 wrapping
    // round ends the loop.
    std::vector<std::size_t> at(length, 0);
    const auto pool = [&](std::size_t i) -> const std::vector<const attack*>& {
        return i < prefix ? first : rest;
    };
    // A position with an empty pool has nothing to take, and index 0 of it would read past its
    // end.
    for (std::size_t i = 0; i < length; ++i)
        if (pool(i).empty()) return;
    for (;;) {
        std::vector<const attack*> one(length);
        for (std::size_t i = 0; i < length; ++i) one[i] = pool(i)[at[i]];
        out.insert(std::move(one));
        std::size_t i = length;
        while (i > 0) {
            --i;
            if (++at[i] < pool(i).size()) break;
            at[i] = 0;
            if (i == 0) return;
        }
    }
}

} // namespace

// field_lengths runs parallel to p.playable(). An attack without an entry there counts as length
// 0, and so as reaching no later draw.
std::vector<std::vector<const attack*>> director_sequences(const pack& p,
                                                           const std::vector<int>& field_lengths) {
    std::map<const attack*, int> length;
    const auto playable = p.playable();
    for (std::size_t i = 0; i < playable.size() && i < field_lengths.size(); ++i)
        length[playable[i]] = field_lengths[i];
    const int cooldown = p.director.cooldown;
    // The most slots an attack of the table covers, its own included: a reach of 3 means it can
    // still be running when the next two draws start.
    const auto reach = [&](const std::vector<const attack*>& table) {
        int most = 1;
        for (const attack* a : table) most = std::max(most, slots_of(length[a], cooldown));
        return static_cast<std::size_t>(most);
    };
    std::set<std::vector<const attack*>> all;
    const auto& phases = p.director.phases;
    for (std::size_t q = 0; q < phases.size(); ++q) {
        const auto& table = phases[q].draws;
        const std::size_t k = reach(table);
        // With a reach of 1 no two draws overlap, and the search of each attack alone already
        // covers them.
        if (k >= 2) sequences_of(table, table, 0, k, all);
        if (q == 0) continue;
        // Across the rise from the phase before: its attacks first, this phase's after.
        const auto& before = phases[q - 1].draws;
        // The longer reach of the two phases sets the length. The prefix stays between 1 and
        // across - 1 so that both tables take part: across 3 gives the splits 1 + 2 and 2 + 1.
        const std::size_t across = std::max(k, reach(before));
        if (across < 2) continue;
        for (std::size_t prefix = 1; prefix < across; ++prefix)
            sequences_of(before, table, prefix, across, all);
    }
    return {all.begin(), all.end()};
}

// Field i is shifted by i * spacing steps, hazards and fire steps alike: with spacing 100, a ring
// that field 1 fires in step 5 is fired in step 105. The same field may appear more than once, as
// the inputs are only read.
hazard_field overlay(const std::vector<const hazard_field*>& fields, int spacing) {
    hazard_field out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int from = static_cast<int>(i) * spacing;
        const hazard_field& f = *fields[i];
        const std::size_t end = static_cast<std::size_t>(from) + f.steps.size();
        if (out.steps.size() < end) out.steps.resize(end);
        for (std::size_t k = 0; k < f.steps.size(); ++k) {
            field_step& s = out.steps[static_cast<std::size_t>(from) + k];
            s.hazards.insert(s.hazards.end(), f.steps[k].hazards.begin(), f.steps[k].hazards.end());
            s.steering_locked = s.steering_locked || f.steps[k].steering_locked;
        }
        for (aimed_ring r : f.rings) {
            r.fire_step += from;
            // An aim noted for the attack alone does not hold here, where the marker may stand
            // elsewhere when the ring is fired.
            r.aim.reset();
            out.rings.push_back(std::move(r));
        }
    }
    // The merged hazards are sorted only within their parts, if at all; clearance_from needs them
    // in order of angle, with inner and widest taken over all the parts.
    for (field_step& s : out.steps) s.finish();
    // Sorting comes before the check below, which takes back() for the latest fire step. Rings of
    // one step keep the order of their fields.
    std::stable_sort(
        out.rings.begin(), out.rings.end(),
        [](const aimed_ring& a, const aimed_ring& b) { return a.fire_step < b.fire_step; });
    // An aimed ring fired in the last step needs its step in the field.
    if (!out.rings.empty() && out.rings.back().fire_step > out.length())
        out.steps.resize(static_cast<std::size_t>(out.rings.back().fire_step));
    return out;
}

// A pack without attacks is not survivable. When check_pack was called without sequences, a true
// result speaks only for the attacks alone.
bool pack_verdict::survivable() const {
    if (!over_limit.empty() || !sequences.empty()) return false;
    for (const attack_analysis& a : attacks)
        if (!a.survivable) return false;
    return !attacks.empty();
}

pack_verdict check_pack(const pack& p, bool sequences, const check_progress& progress,
                        const std::atomic<bool>* cancel, unsigned threads) {
    // Gives 1 to 8 workers, leaving one core free in between: 4 cores give 3 and 16 give 8. An
    // unknown count, reported as 0, gives 1.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 2u, 9u) - 1;
    pack_verdict v;
    const auto playable = p.playable();
    const auto stopped = [cancel] { return cancel && cancel->load(); };

    // Each attack alone: its field, recorded once, and the search over it.
    std::vector<hazard_field> fields(playable.size());
    v.attacks.resize(playable.size());
    std::vector<int> aims(playable.size(), 0), lengths(playable.size(), 0);
    std::atomic<std::size_t> done{0};
    std::size_t total = playable.size();
    std::mutex told;
    const auto tell = [&] {
        // The count goes up outside the lock, so progress, called on a worker thread, may hear of
        // 5 before 4; the lock only keeps its calls from overlapping.
        const std::size_t d = ++done;
        if (progress) {
            const std::lock_guard<std::mutex> lock(told);
            progress(d, total);
        }
    };
    // Work shared out to as many threads as the machine has cores, each taking the next
    // index until none is left.
    const auto share = [&](std::size_t count,
                           const std::function<void(std::size_t, shape_tables&)>& job) {
        std::atomic<std::size_t> next{0};
        std::vector<std::future<void>> workers;
        for (unsigned c = 0; c < threads; ++c)
            workers.push_back(std::async(beside_the_game, [&] {
                // The tables add entries on lookup without a lock, so each worker needs its own;
                // keeping them across jobs lets later fields reuse the shapes and flights.
                shape_tables tables;
                for (std::size_t i = next++; i < count && !stopped(); i = next++) job(i, tables);
            }));
        // The workers hold references to locals here, so all must end before share returns; get()
        // also rethrows what a job threw.
        for (auto& w : workers) w.get();
    };
    share(playable.size(), [&](std::size_t i, shape_tables& tables) {
        bool consistent = true;
        int most_alive = 0;
        fields[i] = attack_field(*playable[i], &consistent, &most_alive);
        {
            // Its length with its aimed rings' flights: how far it reaches into the next draws.
            const survival_search search(fields[i], tables, 0, 0, 359);
            aims[i] = search.aims_at_once();
            lengths[i] = search.length();
        }
        if (aims[i] > most_live_rings) {
            v.attacks[i].name = playable[i]->name; // refused by the limit, not searched
            tell();
            return;
        }
        v.attacks[i] = analyse_field(playable[i]->name, fields[i], tables);
        v.attacks[i].recorded_consistently = consistent;
        v.attacks[i].most_alive = most_alive;
        tell();
    });
    // Only the first refusal in playable order is kept, and one for aimed rings comes before one
    // for projectiles alive.
    for (std::size_t i = 0; i < aims.size() && v.over_limit.empty(); ++i)
        if (aims[i] > most_live_rings) v.over_limit = too_many_aims(playable[i]->name, aims[i]);
    for (const attack_analysis& a : v.attacks)
        if (a.most_alive > static_cast<int>(pack_limits::alive) && v.over_limit.empty())
            v.over_limit = std::string(a.name) + " has " + std::to_string(a.most_alive) +
                           " projectiles alive at once, more than the limit of " +
                           std::to_string(pack_limits::alive);
    // Jobs skipped by a stop leave default results behind, so the stop replaces any refusal found
    // so far.
    if (stopped()) {
        v.over_limit = "the check was stopped";
        return v;
    }
    if (!sequences) return v;

    const auto all = director_sequences(p, lengths);
    std::map<const attack*, const hazard_field*> field_of;
    for (std::size_t i = 0; i < playable.size(); ++i) field_of[playable[i]] = &fields[i];
    // No worker is running here, so total can change without a lock. Progress sees it jump: after
    // 12 of 12 attacks, 40 sequences continue at 13 of 52.
    total += all.size();
    v.sequences_proven = all.size();
    for (const auto& s : all) v.longest_sequence = std::max(v.longest_sequence, s.size());
    std::vector<sequence_fault> found(all.size());
    std::vector<int> sequence_aims(all.size(), 0);
    share(all.size(), [&](std::size_t i, shape_tables& tables) {
        std::vector<const hazard_field*> parts;
        for (const attack* a : all[i]) parts.push_back(field_of[a]);
        found[i] =
            first_dead(overlay(parts, p.director.cooldown), tables, cancel, sequence_aims[i]);
        // Set after the search, because the assignment above replaces the whole fault.
        found[i].attacks = all[i];
        tell();
    });
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The names are read before the fault is moved from below, which would leave its attack
        // list empty.
        if (sequence_aims[i] > most_live_rings && v.over_limit.empty()) {
            std::string names;
            for (const attack* a : found[i].attacks) names += (names.empty() ? "" : ", ") + a->name;
            v.over_limit = too_many_aims("the sequence " + names, sequence_aims[i]);
        }
        if (found[i].start >= 0) v.sequences.push_back(std::move(found[i]));
    }
    // A sequence left unsearched looks the same as one without a fault, so a stop has to be
    // recorded as a refusal.
    if (stopped()) v.over_limit = "the check was stopped";
    return v;
}

// Each finding takes one line, ended by a newline. An empty text alone does not mean survivable: a
// verdict with no attacks can give one too.
std::string verdict_text(const pack_verdict& v) {
    std::string out;
    for (const attack_analysis& a : v.attacks)
        if (!a.survivable && a.impossible_start >= 0) // else refused unsearched, said below
            out += "unsurvivable: " + std::string(a.name) + " from start angle " +
                   std::to_string(a.impossible_start) + ": no path remains at step " +
                   std::to_string(a.impossible_step) + "\n";
    for (const sequence_fault& f : v.sequences) {
        std::string names;
        for (const attack* a : f.attacks) names += (names.empty() ? "" : ", ") + a->name;
        out += "unsurvivable in sequence: " + names + " from start angle " +
               std::to_string(f.start) + ": no path remains at step " + std::to_string(f.step) +
               "\n";
    }
    if (!v.over_limit.empty()) out += "refused: " + v.over_limit + "\n";
    return out;
}

} // namespace gyre
