// The refresh measured from the times presents return.
#include "pacing/refresh_meter.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace gyre {
namespace {

struct presents {
    std::string name;
    double hz; // the display's true refresh, 0: none to tell
    std::vector<double> intervals_ms;
};

void PrintTo(const presents& p, std::ostream* out) {
    *out << p.name;
}

std::vector<double> steady(double hz, int count, double jitter_ms = 0) {
    // Presents on the refreshes, each returning up to `jitter_ms` late.
    std::mt19937 rng(7);
    std::vector<double> out;
    double last = 0;
    for (int i = 1; i <= count; ++i) {
        const double at = i * 1000.0 / hz + jitter_ms * (rng() % 1001) / 1000.0;
        out.push_back(at - last);
        last = at;
    }
    return out;
}

std::vector<double> with(std::vector<double> v, std::size_t at, std::vector<double> instead) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), instead.begin(), instead.end());
    return v;
}

std::vector<double> every(std::size_t n, std::vector<double> v, std::vector<double> instead) {
    for (std::size_t at = v.size() - n; at >= n; at -= n) v = with(v, at, instead);
    return v;
}

class measured : public ::testing::TestWithParam<presents> {};

TEST_P(measured, refresh_is_the_displays_own) {
    const presents& p = GetParam();
    refresh_meter m;
    std::int64_t t = 5'000'000'000;
    m.presented(t);
    for (const double ms : p.intervals_ms) {
        t += static_cast<std::int64_t>(std::llround(ms * 1e6));
        m.presented(t);
    }
    if (p.hz == 0) {
        EXPECT_EQ(m.hz(), 0);
    } else {
        // Finer than the tenth of a percent between a 59.94 Hz display and a 60 Hz one.
        EXPECT_NEAR(m.hz(), p.hz, p.hz * 0.0003);
    }
}

INSTANTIATE_TEST_SUITE_P(
    pacing, measured,
    ::testing::Values(
        presents{"hz60", 60, steady(60, 300)},
        presents{"hz59_94", 60000.0 / 1001, steady(60000.0 / 1001, 300, 1)},
        presents{"hz62_5_jitter", 62.5, steady(62.5, 300, 1.5)},
        presents{"hz144_jitter", 144, steady(144, 600, 0.5)},
        // Missed refreshes and a stall are not the display's rate.
        presents{"hz60_missed_refreshes", 60, every(10, steady(60, 300, 1), {1000.0 / 30})},
        presents{"hz75_stall", 75, with(steady(75, 300), 150, {250})},
        // Some presents return early, the next one late: the refresh still counts once.
        presents{"hz62_5_early_presents", 62.5, every(40, steady(62.5, 300), {2.5, 13.5})},
        // Presents faster than any display, and ones with no rhythm at all.
        presents{"at_once", 0, std::vector<double>(300, 0.7)},
        presents{"no_rhythm", 0, every(2, every(3, std::vector<double>(300, 14), {21}), {9})},
        // Too few presents to tell.
        presents{"too_few", 0, steady(60, refresh_meter::needed - 1)}),
    [](const ::testing::TestParamInfo<presents>& i) { return i.param.name; });

TEST(refresh_meter, another_display_is_measured_from_scratch) {
    refresh_meter m;
    std::int64_t t = 0;
    m.presented(t);
    for (int i = 0; i < 300; ++i) m.presented(t += 16'666'667);
    ASSERT_NEAR(m.hz(), 60, 0.01);
    m.reset();
    EXPECT_EQ(m.hz(), 0);
    m.presented(t += 500'000'000);
    for (int i = 0; i < 300; ++i) m.presented(t += 6'944'444);
    EXPECT_NEAR(m.hz(), 144, 0.01);
}

} // namespace
} // namespace gyre
