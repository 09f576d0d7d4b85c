// The quick proof that some path lasts from every start gives the answer of the widest-path
// search it stands in for: the same verdict, the same first start that cannot last, and the
// step where its last path is hit.
#include "attacks/pack_reader.h"
#include "search/recorder.h"
#include "search/survival.h"
#include "support/hand_fields.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::field_of;
using testing::wall_with_gap;

// The widest-path search from each start in turn, as the pack check ran it before: the first
// start with no path, and the step where the deepest path it found is hit.
start_proof by_widest_paths(const hazard_field& f, shape_tables& tables) {
    survival_search search(f, tables, 0, 0, 359);
    for (int start = 0; start < 360; ++start) {
        const survival_plan p = search.plan(start);
        if (!p.survives) return {start, p.death_step};
    }
    return {};
}

start_proof by_proof(const hazard_field& f, shape_tables& tables) {
    return survival_search(f, tables, 0, 0, 359).prove_starts();
}

// A ring aimed at the marker, fired in step `fire`: a projectile every half degree round the
// turn but for those within `half_gap` degrees of the aim (none left out below 0).
hazard_field aimed_ring_field(int fire, double half_gap) {
    hazard_field f;
    f.steps.resize(static_cast<std::size_t>(fire));
    aimed_ring r;
    r.fire_step = fire;
    r.speed = 4;
    for (double a = -180; a < 180; a += 0.5)
        if (std::fabs(a) > half_gap) r.angles.push_back(a);
    f.rings.push_back(r);
    return f;
}

// A field with a wall round the whole orbit standing from step `at` to step `at` + 2.
hazard_field closed_at(hazard_field f, int at) {
    if (f.length() < at + 2) f.steps.resize(static_cast<std::size_t>(at + 2));
    for (int t = at; t <= at + 2; ++t) {
        field_step& s = f.steps[static_cast<std::size_t>(t - 1)];
        const field_step wall = wall_with_gap(0, -1);
        s.hazards.insert(s.hazards.end(), wall.hazards.begin(), wall.hazards.end());
        s.finish();
    }
    return f;
}

TEST(survival_proof, finds_what_the_widest_path_search_finds_on_hand_built_fields) {
    // The farthest start from the gap at 100 is 280, 180 steps of the keys away.
    hazard_field locked = field_of(220, 184, 200, 100, 1.25);
    for (int t = 1; t <= 5; ++t)
        locked.steps[static_cast<std::size_t>(t - 1)].steering_locked = true;
    struct row {
        const char* name;
        hazard_field field;
        bool survives;
    };
    const row rows[] = {
        {"a full wall", closed_at(field_of(30, 0, 0, 0, 0), 10), false},
        {"a narrow gap every start reaches in time", field_of(220, 180, 200, 100, 1.25), true},
        {"the same gap a step too early for the farthest start", field_of(220, 179, 200, 100, 1.25),
         false},
        {"a gap narrower than the marker", field_of(220, 200, 205, 100, 0.25), false},
        {"locked keys that cost the farthest starts their way", locked, false},
        {"a full ring aimed at the marker", aimed_ring_field(5, -1), false},
        {"an aimed ring with a narrow gap at the aim", aimed_ring_field(5, 6), true},
        {"an aimed ring with a gap too narrow", aimed_ring_field(5, 0.25), false},
        {"an aimed ring with a gap, then a full wall", closed_at(aimed_ring_field(5, 6), 150),
         false},
        {"an aimed ring with a gap, and a wall round it after",
         [] {
             hazard_field f = aimed_ring_field(5, 6);
             f.steps.resize(260);
             for (int t = 240; t <= 250; ++t)
                 f.steps[static_cast<std::size_t>(t - 1)] = wall_with_gap(100, 1.25);
             return f;
         }(),
         false},
    };
    shape_tables tables;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const start_proof want = by_widest_paths(r.field, tables);
        const start_proof got = by_proof(r.field, tables);
        EXPECT_EQ(want.survivable(), r.survives);
        EXPECT_EQ(got.survivable(), r.survives);
        EXPECT_EQ(got.start, want.start);
        EXPECT_EQ(got.step, want.step);
    }
}

TEST(survival_proof, a_cancel_leaves_nothing_proven) {
    shape_tables tables;
    const std::atomic<bool> cancel{true};
    for (const hazard_field& f : {field_of(220, 180, 200, 100, 1.25), aimed_ring_field(5, 6)}) {
        const start_proof p = survival_search(f, tables, 0, 0, 359).prove_starts(&cancel);
        EXPECT_TRUE(p.stopped);
        EXPECT_FALSE(p.survivable());
    }
}

// The attacks of a pack, each alone and each ending in a full wall at the step it starts
// its last third: both ways agree on every one.
void agree_on_every_attack(const pack& p) {
    shape_tables tables;
    for (const attack* a : p.playable()) {
        SCOPED_TRACE(a->name);
        const hazard_field f = attack_field(*a);
        const start_proof alone = by_proof(f, tables);
        EXPECT_TRUE(alone.survivable()) << "from " << alone.start << " at step " << alone.step;
        const hazard_field closed = closed_at(f, std::max(1, f.length() * 2 / 3));
        const start_proof want = by_widest_paths(closed, tables);
        const start_proof got = by_proof(closed, tables);
        EXPECT_FALSE(got.survivable());
        EXPECT_EQ(got.start, want.start);
        EXPECT_EQ(got.step, want.step);
    }
}

TEST(survival_proof, agrees_with_the_widest_path_search_on_the_built_in_attacks) {
    agree_on_every_attack(*builtin_pack());
}

TEST(survival_proof, agrees_with_the_widest_path_search_on_the_example_packs) {
    const auto dir = std::filesystem::path(GYRE_EXAMPLE_PACKS);
    for (const char* name : {"training", "hard"}) {
        SCOPED_TRACE(name);
        const pack_reading r = read_pack_file((dir / (std::string(name) + ".gyre-pack")).string());
        ASSERT_TRUE(r.read);
        agree_on_every_attack(*r.read);
    }
}

} // namespace
} // namespace gyre
