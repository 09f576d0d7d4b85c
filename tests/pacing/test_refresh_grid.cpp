// The grid presents land on: found through a busy machine's jitter, stalls and missed
// refreshes, and not where the presents keep none.
#include "pacing/refresh_grid.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace gyre {
namespace {

// Presents of a display of `hz` (0: none waited for) whose frames take `refreshes` each, one
// in `missed` taking one more (0: none), each returning up to `jitter_ms` late; where none is
// waited for, each frame takes `work_ms` and up to `work_noise_ms` more.
struct timeline {
    const char* name;
    double hz;
    int refreshes = 1;
    int missed = 0;
    double jitter_ms = 0;
    double work_ms = 0, work_noise_ms = 0;
    int stall_every = 0; // a frame in so many stalls for a tenth of a second
};

std::vector<std::int64_t> presents_of(const timeline& l, int count) {
    std::mt19937 rng(99);
    const auto up_to = [&rng](double ms) { return ms * 1e6 * (rng() % 1001) / 1000.0; };
    std::vector<std::int64_t> out;
    double refresh_index = 12345; // the grid does not start at the clock's zero
    double at = 3e9 + 0.37e6;
    for (int i = 0; i < count; ++i) {
        if (l.hz > 0) {
            const double period = 1e9 / l.hz;
            refresh_index += l.refreshes + (l.missed > 0 && i % l.missed == 0 ? 1 : 0);
            if (l.stall_every > 0 && i % l.stall_every == l.stall_every - 1)
                refresh_index += std::ceil(1e8 / period);
            out.push_back(static_cast<std::int64_t>(refresh_index * period + up_to(l.jitter_ms)));
        } else {
            at += l.work_ms * 1e6 + up_to(l.work_noise_ms);
            out.push_back(static_cast<std::int64_t>(at));
        }
    }
    return out;
}

TEST(refresh_grid, presents_that_wait_land_on_the_displays_refresh) {
    const timeline waited[] = {
        {"60_hz", 60},
        {"144_hz_jitter", 144, 1, 0, 2},
        {"120_hz_missed_refreshes_and_stalls", 120, 1, 4, 1.5, 0, 0, 9},
        // Frames of two refreshes and of one in turn: the refresh, not the commonest interval.
        {"144_hz_one_and_two_refreshes", 144, 1, 2, 1.5},
        {"165_hz_two_refreshes_in_three", 165, 1, 3, 1},
        {"60_hz_frames_of_three_refreshes", 60, 3, 0, 2},
    };
    for (const timeline& l : waited) {
        SCOPED_TRACE(l.name);
        const auto times = presents_of(l, 30);
        const refresh_grid g = find_grid(times);
        const double period = 1e9 / l.hz;
        // The grid's lines are whole refreshes apart, and the presents sit on them.
        ASSERT_GT(g.period, 0);
        const double refreshes = g.period / period;
        EXPECT_NEAR(refreshes, std::round(refreshes), 0.01);
        if (l.missed > 0) {
            EXPECT_NEAR(g.period, period, period * 0.01);
        }
        const double spread = l.jitter_ms * 1e6 / g.period + 0.05;
        for (const std::int64_t t : times) {
            double off = static_cast<double>(t - times.front()) / g.period - g.phase;
            off -= std::floor(off + 0.5);
            EXPECT_LT(std::fabs(off), spread);
        }
    }
}

TEST(refresh_grid, presents_that_wait_for_nothing_land_on_none) {
    const timeline at_once[] = {
        {"noisy_work", 0, 1, 0, 0, 4, 6},
        {"faster_than_any_display", 0, 1, 0, 0, 0.7, 0},
        {"slower_than_any_display", 0, 1, 0, 0, 80, 30},
    };
    for (const timeline& l : at_once) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(find_grid(presents_of(l, 30)).period, 0);
    }
}

TEST(refresh_grid, a_measured_refresh_finds_a_grid_the_intervals_hide) {
    // Presents one refresh and three apart in turn: neither the commonest interval nor its
    // half or third is the refresh of 6.06 ms, the one measured over the last seconds is.
    std::vector<std::int64_t> times;
    const double period = 1e9 / 165;
    double index = 100;
    for (int i = 0; i < 30; ++i) times.push_back(std::llround((index += i % 2 ? 1 : 3) * period));
    const refresh_grid g = find_grid(times, period * 1.004);
    EXPECT_NEAR(g.period, period, period * 0.001);
    EXPECT_GT(g.agreement, 0.99);
}

TEST(refresh_grid, places_are_averaged_round_the_circle) {
    // Either side of a line is on it; both halves of the way round are half a line off.
    const grid_spread on = spread_of({0.1, -0.1, 0.05, -0.05});
    EXPECT_NEAR(on.offset, 0, 1e-9);
    EXPECT_GT(on.agreement, 0.85);
    const grid_spread off = spread_of({0.45, -0.45, 0.5, -0.48});
    EXPECT_NEAR(std::fabs(off.offset), 0.5, 0.05);
    EXPECT_LT(spread_of({0, 0.25, 0.5, 0.75}).agreement, 1e-9);
}

} // namespace
} // namespace gyre
