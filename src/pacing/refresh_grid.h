#pragma once
// Where presents land against the display's refresh grid. A present that waits for the
// display returns on a refresh however late its frame started, so its time modulo the refresh
// period stays where the other presents' times are; one that waits for nothing returns when
// its frame is done, and a frame started late returns off that grid by its delay. Judged this
// way, a busy machine's late frames, stalls and long presents move a present by whole
// refreshes only, and a present's own lateness counts once rather than twice as it does in
// the interval between two presents.
#include <cstdint>
#include <vector>

namespace gyre {

/// A grid the presents land on.
struct refresh_grid {
    double period = 0;    ///< nanoseconds between its lines, 0: none found
    double phase = 0;     ///< where its lines fall against the first present, from 0 to 1
    double agreement = 0; ///< 1 when every present is on a line, near 0 when all over
};

/// The grid with a period within a twentieth of `near` that the presents at `times` (oldest
/// first) land on most closely.
refresh_grid fit_grid(const std::vector<std::int64_t>& times, double near);

/// The coarsest grid the presents at `times` land on, at a rate a display can have: near
/// their commonest interval, or its half or its third (frames of one refresh and two in
/// turn), or near `measured`, a refresh measured over a longer time (0: none). A grid with a
/// period of 0 when they land on none.
refresh_grid find_grid(const std::vector<std::int64_t>& times, double measured = 0);

/// Where `at` falls on the grid of half `grid`'s period, as a share of that half from -0.5 to
/// 0.5 (0: on a line). Frames that take two refreshes have the refresh on this grid.
double half_grid_offset(std::int64_t at, std::int64_t first, const refresh_grid& grid);

/// Where a number of presents fell on a grid, taken together.
struct grid_spread {
    double offset = 0;    ///< their mean place, a share of the period from -0.5 to 0.5
    double agreement = 0; ///< 1 when all fell on the same place, near 0 when all over
};

/// The places of presents on a grid (shares of its period) taken round the circle, so places
/// either side of a line do not average to half a period.
grid_spread spread_of(const std::vector<double>& offsets);

} // namespace gyre
