#include "pacing/refresh_grid.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace gyre {

namespace {

// Displays refresh between these rates.
constexpr double fastest_grid_ns = 1e9 / 500;
constexpr double slowest_grid_ns = 1e9 / 20;
// Frames of one refresh and two (or up to three) in turn have no commonest interval that is a
// refresh; the grid is then that interval's half or third.
constexpr int finest_division = 3;
// How far from its first guess a grid's period is looked for, and in how many steps: fine
// enough that a second of presents drifts by a twentieth of a period at most.
constexpr double search_share = 0.05;
constexpr int search_steps = 100;
// How closely the presents must keep to a grid for it to be theirs: presents spread evenly
// over a quarter of a period still agree by 0.9, over half of it by 0.64.
constexpr double least_agreement = 0.75;

// Intervals within this share of the commonest are the same number of refreshes.
constexpr double near_interval = 0.25;

constexpr double turn = 2 * std::numbers::pi;

double wrap(double share) {
    return share - std::floor(share + 0.5);
}

} // namespace

grid_spread spread_of(const std::vector<double>& offsets) {
    if (offsets.empty()) return {};
    double x = 0, y = 0;
    for (const double o : offsets) {
        x += std::cos(turn * o);
        y += std::sin(turn * o);
    }
    const auto n = static_cast<double>(offsets.size());
    return {std::atan2(y, x) / turn, std::hypot(x, y) / n};
}

refresh_grid fit_grid(const std::vector<std::int64_t>& times, double near) {
    refresh_grid best;
    if (times.size() < 2 || near <= 0) return best;
    std::vector<double> since(times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        since[i] = static_cast<double>(times[i] - times.front());
    std::vector<double> places(times.size());
    for (int k = -search_steps; k <= search_steps; ++k) {
        const double period = near * (1 + search_share * k / search_steps);
        for (std::size_t i = 0; i < since.size(); ++i) places[i] = since[i] / period;
        const grid_spread s = spread_of(places);
        if (s.agreement > best.agreement)
            best = {period, s.offset < 0 ? s.offset + 1 : s.offset, s.agreement};
    }
    return best;
}

refresh_grid find_grid(const std::vector<std::int64_t>& times, double measured) {
    if (times.size() < 2) return {};
    std::vector<double> intervals;
    for (std::size_t i = 1; i < times.size(); ++i)
        intervals.push_back(static_cast<double>(times[i] - times[i - 1]));
    const auto mid = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), mid, intervals.end());
    // The commonest interval told finer than any one of them by the mean of those near it:
    // each present's lateness ends one interval and begins the next, and so cancels.
    double near_sum = 0, near_count = 0;
    for (const double i : intervals)
        if (std::fabs(i - *mid) <= near_interval * *mid) {
            near_sum += i;
            ++near_count;
        }
    const double typical = near_sum / near_count;
    std::vector<double> guesses;
    for (int d = 1; d <= finest_division; ++d) guesses.push_back(typical / d);
    if (measured > 0) guesses.push_back(measured);
    for (const double guess : guesses) {
        if (guess < fastest_grid_ns || guess > slowest_grid_ns) continue;
        const refresh_grid g = fit_grid(times, guess);
        if (g.agreement >= least_agreement) return g;
    }
    return {};
}

double half_grid_offset(std::int64_t at, std::int64_t first, const refresh_grid& grid) {
    if (grid.period <= 0) return 0;
    const double place = static_cast<double>(at - first) / grid.period;
    return wrap(2 * (place - grid.phase));
}

} // namespace gyre
