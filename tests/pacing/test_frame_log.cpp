// The frame log's lines.
#include "pacing/frame_log.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

TEST(frame_log, times_count_from_the_first_presented_frame_in_milliseconds) {
    std::ostringstream out;
    frame_log log(out);
    // This first time becomes the zero that the later ones are measured from.
    log.frame(7'000'000'000, 1, 0.5);
    log.frame(7'016'000'000, 1, 0.46);
    log.frame(7'032'012'345, 0, 1);
    log.frame(7'232'000'000, 5, 0.25);
    EXPECT_EQ(out.str(), "0.000 1 0.500000\n"
                         "16.000 1 0.460000\n"
                         "32.012 0 1.000000\n"
                         "232.000 5 0.250000\n");
    const auto back = parse_frame_log(out.str());
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->size(), 4u);
    // The third frame came 32.012345 ms after the first; the log keeps three decimals, so reading
    // it back gives 32.012.
    EXPECT_DOUBLE_EQ((*back)[2].ms, 32.012);
    EXPECT_EQ((*back)[3].steps, 5);
    EXPECT_DOUBLE_EQ((*back)[1].fraction, 0.46);
}

TEST(frame_log, a_line_that_is_not_three_numbers_is_named) {
    struct row {
        const char* text;
        const char* error;
    };
    const row rows[] = {
        {"0 1 1\n16 1\n", "frame log line 2: expected 'T STEPS F'"},
        {"0 1 1 7\n", "frame log line 1: expected 'T STEPS F'"},
        {"0 1 1\n\n16 x 1\n", "frame log line 3: expected 'T STEPS F'"},
        {"nan 1 1\n", "frame log line 1: expected 'T STEPS F'"},
    };
    for (const row& r : rows) {
        const auto parsed = parse_frame_log(r.text);
        ASSERT_FALSE(parsed) << r.text;
        EXPECT_EQ(parsed.error(), r.error) << r.text;
    }
}

} // namespace
} // namespace gyre
