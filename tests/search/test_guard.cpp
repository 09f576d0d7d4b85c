// The guard: every attack of the tables can be survived with the arrow keys alone from
// every whole start angle. A change to a pattern, a contact shape or the step order that
// made one impossible fails here.
//
// Starts 0 to 359 stand for every whole start: the marker's contact shape at a whole angle
// is the same, to the bit, a whole turn on or back (the test below proves it for a hundred
// turns either way), the fixed attacks' hazards do not depend on the marker at all, and
// the aimed attack's projectiles fly out at the marker's angle plus fixed offsets, whose
// flights are the same a whole turn on too. So the search from a + 360k is the search from
// a, the same steps against the same shapes.
#include "search/analysis.h"
#include "search/flights.h"
#include "search/pack_check.h"
#include "search/recorder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>

namespace gyre {
namespace {

TEST(guard, every_attack_is_survivable_by_the_keys_from_every_start) {
    const std::vector<attack_analysis> all = analyse_attacks();
    EXPECT_EQ(all.size(), builtin_pack()->playable().size());
    for (const attack_analysis& a : all) {
        EXPECT_TRUE(a.survivable) << a.name << " cannot be survived from start "
                                  << a.impossible_start;
        EXPECT_TRUE(a.recorded_consistently) << a.name;
        EXPECT_GT(a.tightest, 0) << a.name;
    }
    std::cout << analysis_table(all);
}

TEST(guard, a_whole_turn_on_the_marker_and_the_aimed_flights_are_the_same_to_the_bit) {
    shape_tables tables;
    // A hundred turns either way.
    for (int a = -36000; a <= 36000; ++a) {
        const int r = ((a % 360) + 360) % 360;
        if (a == r) continue;
        ASSERT_EQ(tables.marker_class(a), tables.marker_class(r)) << a;
    }
    // The aimed attack fires at half degrees past the marker's whole angle, at 4 and 6.
    for (double speed : {4.0, 6.0}) {
        std::vector<double> ps;
        for (double p = -1080; p < 1080; p += 0.5) ps.push_back(p);
        tables.prepare_flights(ps, speed);
        for (double p : ps) {
            const double r = wrap360(p);
            if (p == r) continue;
            const flight& a = tables.flight_of(p, speed);
            const flight& b = tables.flight_of(r, speed);
            ASSERT_EQ(a.first_age, b.first_age) << p;
            ASSERT_EQ(a.at.size(), b.at.size()) << p;
            // Exactly equal (a zero's sign aside, which no sum shows).
            ASSERT_TRUE(a.t.c == b.t.c && a.t.s == b.t.s) << p;
            for (std::size_t k = 0; k < a.at.size(); ++k)
                ASSERT_TRUE(a.at[k].x == b.at[k].x && a.at[k].y == b.at[k].y)
                    << p << " age " << a.first_age + static_cast<int>(k);
        }
    }
}

// The fields of the built-in attacks, recorded once, and the sequences its director draws.
struct builtin_sequences {
    std::map<const attack*, hazard_field> fields;
    std::vector<std::vector<const attack*>> all;
};

const builtin_sequences& sequences() {
    static const builtin_sequences s = [] {
        builtin_sequences out;
        std::vector<int> lengths;
        shape_tables tables;
        for (const attack* a : builtin_pack()->playable()) {
            out.fields[a] = attack_field(*a);
            lengths.push_back(survival_search(out.fields[a], tables, 0, 0, 359).length());
        }
        out.all = director_sequences(*builtin_pack(), lengths);
        return out;
    }();
    return s;
}

// Every sequence of the director's, each proven from every start, takes minutes on all cores
// (and far longer under the sanitizers): `make prove-builtin` runs that proof and keeps its
// verdict by the pack's content hash. It must be the verdict of the pack as it is, passed,
// over as many sequences, as long, as the director draws now.
TEST(guard, the_whole_sequence_proof_kept_is_of_the_built_in_pack_as_it_is_and_passed) {
    const auto file = std::filesystem::path(GYRE_BUILTIN_VERDICT);
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no " << file << ": run make prove-builtin";
    std::map<std::string, std::string> kept;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, rest;
        words >> key;
        std::getline(words, rest);
        kept[key] = rest;
    }
    const auto& p = *builtin_pack();
    EXPECT_EQ(kept["pack"], " " + p.info.id + " " + p.hash)
        << "the built-in pack changed since its proof: run make prove-builtin";
    std::size_t longest = 0;
    for (const auto& q : sequences().all) longest = std::max(longest, q.size());
    EXPECT_EQ(kept["sequences"], " " + std::to_string(sequences().all.size()) + " of up to " +
                                     std::to_string(longest) + " attacks");
    EXPECT_TRUE(kept.count("passed")) << "the built-in pack failed its proof";
}

// The pairs, quick to prove, are proven here too, with the pack's own cooldown between them.
TEST(guard, every_pair_the_director_draws_lasts_from_every_start) {
    shape_tables tables;
    std::size_t pairs = 0;
    for (const auto& q : sequences().all) {
        if (q.size() != 2) continue;
        ++pairs;
        const hazard_field f = overlay({&sequences().fields.at(q[0]), &sequences().fields.at(q[1])},
                                       builtin_pack()->director.cooldown);
        const start_proof proof = survival_search(f, tables, 0, 0, 359).prove_starts();
        EXPECT_TRUE(proof.survivable()) << q[0]->name << ", " << q[1]->name << " from start "
                                        << proof.start << " at step " << proof.step;
    }
    EXPECT_GT(pairs, 0u);
}

} // namespace
} // namespace gyre
