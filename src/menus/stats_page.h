#pragma once
// The Stats page: runs played, time played, the record, the mean of the last ten runs and a
// bar chart of the last fifty scores, drawn on the overlay over a dimmed field. With the online
// boards on, its World views beside: each board's top twenty and the player's neighbourhood.
#include "core/frame.h"
#include "menus/boards_port.h"
#include "replay/history.h"
#include <optional>
#include <string>

namespace gyre {

/// The page's World views.
struct stats_world {
    bool available = false; ///< the online boards are on: the World views show
    int tab = 0;            ///< 0: the player's own; 1 + a board_span: that board's
    world_board board;      ///< the board of the view shown
    int focus = 0;          ///< the focused line: the top's first, then the neighbourhood's
    std::string note;       ///< a line over the footer: a download under way, a problem
    /// The board of the view shown, if it is a board's.
    std::optional<board_span> span() const {
        if (tab <= 0) return std::nullopt;
        return static_cast<board_span>(tab - 1);
    }
    /// How many lines the view lists.
    int lines() const { return static_cast<int>(board.top.size() + board.around.size()); }
    /// The line of a flat index, top first.
    const world_line* line(int i) const;
};

/// What the page shows.
struct stats_view {
    history_summary summary;    ///< the history summed up
    double record = 0;          ///< the record as the game keeps it (may predate the history)
    std::size_t unreadable = 0; ///< lines of the history that could not be read
    std::string problem;        ///< why the history could not be read at all, if it could not
    stats_world world;          ///< the World views
    std::string refusal;        ///< the boards' latest refusal of a run, if any
};

/// How many views the page has: the player's own and one a board.
inline constexpr int stats_tabs = 1 + board_spans;

/// The view's tab under a point of the overlay, if any (only with the World views).
std::optional<int> stats_tab_at(const stats_view& v, vec2 p);
/// The World view's line under a point of the overlay, if any.
std::optional<int> stats_line_at(const stats_view& v, vec2 p);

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
