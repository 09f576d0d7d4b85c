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
#include <gtest/gtest.h>
#include <iostream>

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

} // namespace
} // namespace gyre
