// The survival search on small hand-built fields, where the answer can be worked out by hand.
#include "core/field.h"
#include "search/survival.h"
#include "support/hand_fields.h"
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace gyre {
namespace {

using testing::field_of;

TEST(search_fields, a_gap_just_wide_enough_is_reached_if_and_only_if_it_closes_late_enough) {
    // The marker starts at 90; the gap at 100 is open from 98.5 to 101.5 degrees, so only
    // the whole angle 100 is clear of both its edges. Ten steps of the keys reach it.
    struct row {
        const char* name;
        int wall_from; // the step the wall closes round the gap
        bool survives;
        int death_step; // when it does not
    };
    const row rows[] = {
        {"the wall closes just as the marker can arrive", 10, true, 0},
        {"with a step to spare", 11, true, 0},
        {"the same gap closed one step too early", 9, false, 9},
        {"two steps too early", 8, false, 8},
    };
    shape_tables tables;
    for (const row& r : rows) {
        const hazard_field f = field_of(30, r.wall_from, 20, 100, 1.25);
        survival_search search(f, tables, 0, 90, 90);
        const survival_plan p = search.plan(90);
        EXPECT_EQ(p.survives, r.survives) << r.name;
        if (r.survives) {
            ASSERT_EQ(p.angles.size(), 30u) << r.name;
            for (int t = r.wall_from; t <= 20; ++t)
                EXPECT_EQ(p.angles[static_cast<std::size_t>(t - 1)], 100)
                    << r.name << " step " << t;
            // 1.5 degrees from the nearest squares, less the two half widths; the marker's
            // inner corners lean by the 0.75 degrees between that chord and its own edge.
            const double expect = 2 * orbit_radius * std::sin(rad(1.5) / 2) - 13 - 5;
            EXPECT_NEAR(p.least_clearance, expect, 0.25) << r.name;
            EXPECT_TRUE(p.widest) << r.name;
            // Every step of the wall is as tight; they make one pass, told by its first step.
            EXPECT_EQ(p.tightest, std::vector<int>{r.wall_from}) << r.name;
        } else {
            EXPECT_EQ(p.death_step, r.death_step) << r.name;
        }
    }
}

TEST(search_fields, a_gap_narrower_than_the_marker_lets_nothing_through) {
    // Open from 99.5 to 100.5: every whole angle stands half a degree or less from a square.
    shape_tables tables;
    const hazard_field f = field_of(30, 15, 20, 100, 0.25);
    survival_search search(f, tables, 0, 0, 359);
    for (int start : {90, 100, 280}) {
        const survival_plan p = search.plan(start);
        EXPECT_FALSE(p.survives) << start;
        EXPECT_EQ(p.death_step, 15) << start;
    }
}

TEST(search_fields, locked_keys_hold_the_marker_where_it_stands) {
    // The gap could be reached in ten steps, but the keys steer only from step 5 on.
    shape_tables tables;
    for (const auto& [locked_until, survives] :
         std::initializer_list<std::pair<int, bool>>{{0, true}, {2, true}, {3, false}}) {
        hazard_field f = field_of(30, 12, 20, 100, 1.25);
        for (int t = 1; t <= locked_until; ++t)
            f.steps[static_cast<std::size_t>(t - 1)].steering_locked = true;
        survival_search search(f, tables, 0, 90, 90);
        const survival_plan p = search.plan(90);
        EXPECT_EQ(p.survives, survives) << locked_until;
        for (int t = 1; t <= locked_until && t <= static_cast<int>(p.angles.size()); ++t)
            EXPECT_EQ(p.angles[static_cast<std::size_t>(t - 1)], 90) << locked_until;
    }
}

TEST(search_fields, a_ring_is_aimed_where_the_marker_stood_the_step_before_it_fires) {
    // One projectile straight out at the marker, fired in step 5. Moving one degree aside in
    // the fire step itself is in time, since it was aimed in the step before; moving in the
    // step before only moves its aim.
    shape_tables tables;
    hazard_field f;
    f.steps.resize(5);
    f.rings.push_back({5, {0}, 4, std::nullopt});
    survival_search search(f, tables, 0, 0, 359);
    const int hit = search.idle_death(37);
    // From the emission ring at 500 at 4 px a step, its front (17 px ahead) meets the
    // marker's inner edge (14 px inside the orbit) in its 180th step of flight.
    EXPECT_EQ(hit, 5 + 179);
    EXPECT_EQ(search.idle_death(200), hit) << "the same for every start";

    std::vector<int> late(static_cast<std::size_t>(search.length()), 37);
    for (std::size_t k = 4; k < late.size(); ++k) late[k] = 38; // moves in the fire step
    EXPECT_TRUE(search.follow(37, late).survives);
    std::vector<int> early(static_cast<std::size_t>(search.length()), 37);
    for (std::size_t k = 3; k < early.size(); ++k) early[k] = 38; // moves the step before
    const survival_plan p = search.follow(37, early);
    EXPECT_FALSE(p.survives);
    EXPECT_EQ(p.death_step, hit);
    const survival_plan best = search.plan(37);
    EXPECT_TRUE(best.survives);
    EXPECT_GT(best.least_clearance, 100);
}

} // namespace
} // namespace gyre
