// The proof of one of the built-in director's sequences, as the pack check runs it: the
// widest-path search from each of the 360 starts in turn against the one pass back over
// (step, angle). Each iteration lays the overlay out again, so no clearance is kept from
// the one before; the shapes are worked out before, as a check's thread keeps them.
#include "search/pack_check.h"
#include "search/recorder.h"
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct sequence_set {
    std::map<const gyre::attack*, gyre::hazard_field> fields;
    std::vector<const gyre::attack*> fixed;  // a triple of fixed hazards only
    std::vector<const gyre::attack*> aimed;  // a triple with rings aimed at the marker
    std::vector<const gyre::attack*> paired; // a pair, the shortest kind
};

const sequence_set& sequences() {
    static const std::unique_ptr<sequence_set> set = [] {
        auto s = std::make_unique<sequence_set>();
        const gyre::pack& p = *gyre::builtin_pack();
        std::vector<int> lengths;
        gyre::shape_tables tables;
        for (const gyre::attack* a : p.playable()) {
            s->fields[a] = gyre::attack_field(*a);
            lengths.push_back(gyre::survival_search(s->fields[a], tables, 0, 0, 359).length());
        }
        for (const auto& q : gyre::director_sequences(p, lengths)) {
            bool aimed = false;
            for (const gyre::attack* a : q) aimed = aimed || !s->fields[a].rings.empty();
            if (q.size() == 2 && s->paired.empty()) s->paired = q;
            if (q.size() == 3 && aimed && s->aimed.empty()) s->aimed = q;
            if (q.size() == 3 && !aimed && s->fixed.empty()) s->fixed = q;
        }
        return s;
    }();
    return *set;
}

const std::vector<const gyre::attack*>& pick(int kind) {
    const sequence_set& s = sequences();
    return kind == 0 ? s.paired : kind == 1 ? s.fixed : s.aimed;
}

gyre::hazard_field laid_out(const std::vector<const gyre::attack*>& q) {
    std::vector<const gyre::hazard_field*> parts;
    for (const gyre::attack* a : q) parts.push_back(&sequences().fields.at(a));
    return gyre::overlay(parts, gyre::builtin_pack()->director.cooldown);
}

// Shape tables with the marker's shapes and the flights of the sequence worked out, as a
// check's thread has them after its first few sequences.
std::unique_ptr<gyre::shape_tables> warm_tables(const std::vector<const gyre::attack*>& q) {
    auto tables = std::make_unique<gyre::shape_tables>();
    const gyre::hazard_field f = laid_out(q);
    gyre::survival_search(f, *tables, 0, 0, 359).prove_starts();
    return tables;
}

void label(benchmark::State& state, const std::vector<const gyre::attack*>& q) {
    std::string names;
    for (const gyre::attack* a : q) names += (names.empty() ? "" : " ") + a->name;
    state.SetLabel(names);
}

void sequence_by_widest_paths(benchmark::State& state) {
    const auto& q = pick(static_cast<int>(state.range(0)));
    const auto warm = warm_tables(q);
    gyre::shape_tables& tables = *warm;
    for (auto _ : state) {
        const gyre::hazard_field f = laid_out(q);
        gyre::survival_search search(f, tables, 0, 0, 359);
        int first = -1;
        for (int start = 0; start < 360 && first < 0; ++start)
            if (!search.plan(start).survives) first = start;
        benchmark::DoNotOptimize(first);
    }
    label(state, q);
}
BENCHMARK(sequence_by_widest_paths)
    ->ArgName("pair_fixed_aimed")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void sequence_by_proof(benchmark::State& state) {
    const auto& q = pick(static_cast<int>(state.range(0)));
    const auto warm = warm_tables(q);
    gyre::shape_tables& tables = *warm;
    for (auto _ : state) {
        const gyre::hazard_field f = laid_out(q);
        gyre::survival_search search(f, tables, 0, 0, 359);
        benchmark::DoNotOptimize(search.prove_starts());
    }
    label(state, q);
}
BENCHMARK(sequence_by_proof)
    ->ArgName("pair_fixed_aimed")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace
