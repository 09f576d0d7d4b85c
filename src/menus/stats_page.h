#pragma once
// The Stats page: runs played, time played, the record, the mean of the last ten runs and a
// bar chart of the last fifty scores, drawn on the overlay over a dimmed field.
#include "core/frame.h"
#include "replay/history.h"
#include <string>

namespace gyre {

/// What the page shows.
struct stats_view {
    history_summary summary;    ///< the history summed up
    double record = 0;          ///< the record as the game keeps it (may predate the history)
    std::size_t unreadable = 0; ///< lines of the history that could not be read
    std::string problem;        ///< why the history could not be read at all, if it could not
};

/// Time played as the page writes it: "45 s", "12 min 05 s", "3 h 07 min".
std::string played_time_text(std::uint64_t steps);

/// The mean of the last ten runs as the page writes it: one decimal, "12.3 s".
std::string average_text(double seconds);

/// Where the chart's bars stand, in overlay units.
struct chart_box {
    double left, top, width, height;
};
/// The chart's box on the page.
chart_box stats_chart_box();

/// Draws the page over whatever the frame holds.
void draw_stats_page(const stats_view& v, frame& f);

} // namespace gyre
