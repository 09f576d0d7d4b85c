// The guard and the designers' table on fields built for the test: walls no player could
// pass, one with a way through, and how the table shows each kind of figure.
#include "search/analysis.h"
#include "support/hand_fields.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::field_of;

TEST(analysis, a_wall_with_no_way_through_fails_the_guard_and_one_with_a_gap_passes_it) {
    shape_tables tables;
    // A wall closing round the whole orbit at step 30: nothing lasts, from any start.
    const attack_analysis closed = analyse_field("closed", field_of(40, 30, 35, 0, 0), tables);
    EXPECT_FALSE(closed.survivable);
    EXPECT_EQ(closed.impossible_start, 0);
    // The same with a gap at 100 that only the whole angle 100 fits: from the starts more
    // than 30 degrees away it cannot be reached in time.
    const attack_analysis far = analyse_field("far", field_of(40, 30, 35, 100, 1.25), tables);
    EXPECT_FALSE(far.survivable);
    EXPECT_EQ(far.impossible_start, 0);
    // Open for the 9 whole angles 96 to 104 (95 and 105 stand half a degree from the squares
    // at 94.5 and 105.5): every start reaches one within 176 steps.
    const attack_analysis open = analyse_field("open", field_of(200, 180, 185, 100, 5.25), tables);
    EXPECT_TRUE(open.survivable);
    EXPECT_EQ(open.impossible_start, -1);
    EXPECT_TRUE(open.tightest_exact);
    EXPECT_EQ(open.band, 9);
    EXPECT_EQ(open.band_step, 180);
    EXPECT_LT(open.tightest, clearance_horizon);
    EXPECT_EQ(open.idle_death, 180) << "90 stands outside the gap";
}

TEST(analysis, the_table_shows_each_kind_of_figure) {
    attack_analysis survivable{"att_a", 400, true, -1, 41.73, true, 10, 270, 6, 0, 253, 178};
    attack_analysis aimed{"att_b", 400, true, -1, 92.96, false, 160, 200, 10, 0, 320, 180};
    attack_analysis far{"att_c", 400, true, -1, clearance_horizon, true, 0, 0, 360, 0, 0, 0};
    attack_analysis none{"att_d", 400, false, 17, clearance_horizon, true, 0, 0, 360, 0, 0, 5};
    const std::string table = analysis_table({survivable, aimed, far, none});
    const struct {
        const char* shown;
    } rows[] = {
        {"att_a                  every start 41.7 px (10, 270)      6 deg (0, 253)       step 178"},
        {"att_b                  every start >=93.0 px (160, 200)   10 deg (0, 320)      step 180"},
        {"att_c                  every start >=250.0 px             whole orbit          never"},
        {"att_d                  NO          none from 17           -                    step 5"},
    };
    for (const auto& r : rows)
        EXPECT_NE(table.find(r.shown), std::string::npos) << r.shown << "\n" << table;
}

} // namespace
} // namespace gyre
