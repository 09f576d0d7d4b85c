/*
 * Draws either the player's own figures and chart or one online board, as the view's tab says, and
 * tells which tab or line lies under a point. The tabs and the board's lines take their boxes from
 * tab_box and line_box both when drawn and when hit, so the two agree. A board's top and
 * neighbourhood are treated as one flat run of indices, top first, which line_box,
 * stats_world::line and the focus all share. The view is read and not changed here; moving the
 * focus or the tab is up to the caller.
 */
#include "menus/stats_page.h"
#include "core/field.h"
#include "menus/style.h"
#include "playfield/camera.h"
#include "presentation/labels.h"
#include "presentation/screen_layout.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gyre {

namespace {

// The menus' own text and panel, so the page stands with the others.
constexpr colour ink = menu_style::ink;
constexpr colour faint = menu_style::dim_ink;
// The chart's own blue, not the light menu_style::bar_colour, which is written with its namespace
// wherever this page marks a tab or a focused line.
constexpr colour bar_colour{120, 190, 235};
constexpr colour best_bar{250, 200, 70};
constexpr colour panel = menu_style::panel_colour;

overlay_text label(std::string text, vec2 at, double size, colour tint = ink,
                   text_align align = text_align::centre) {
    return outlined_text(std::move(text), at, size, tint, align);
}

overlay_rect panel_rect(double x, double y, double w, double h, colour fill, double alpha = 1,
                        double corner = 0) {
    return overlay_rect{x, y, w, h, fill, alpha, corner};
}

// Text on a light bar: no dark outline round dark letters.
overlay_text on_bar(std::string text, vec2 at, double size, text_align align = text_align::centre) {
    overlay_text t = outlined_text(std::move(text), at, size, menu_style::bar_ink, align);
    t.outline_width = 0;
    return t;
}

constexpr double tab_w = 340, tab_h = 58, tab_gap = 18, tab_y = 286;
constexpr double line_h = 40, lines_top = 470, column_w = 940;
// The right column mirrors the left: its right edge stands 330 from the view's right edge.
constexpr double column_x[2] = {330, view_width - 330 - column_w};

// Centres the whole row of tabs, so another board moves them all instead of lengthening the row to
// the right.
overlay_box tab_box(int i) {
    const double all = stats_tabs * tab_w + (stats_tabs - 1) * tab_gap;
    return {view_width / 2 - all / 2 + i * (tab_w + tab_gap), tab_y, tab_w, tab_h};
}

// Maps a flat index to a column and a row. With 20 lines in the top, index 19 is the last of the
// left column, and index 23 is row 3 of the right one, at 470 + 3 * 40 = 590.
overlay_box line_box(const stats_world& w, int i) {
    const int top = static_cast<int>(w.board.top.size());
    const int column = i < top ? 0 : 1;
    const int row = i < top ? i : i - top;
    return {column_x[column], lines_top + row * line_h, column_w, line_h};
}

void draw_tabs(const stats_view& v, frame& f) {
    if (!v.world.available) return;
    for (int i = 0; i < stats_tabs; ++i) {
        const overlay_box b = tab_box(i);
        const bool on = v.world.tab == i;
        f.add(panel_rect(b.x, b.y, b.width, b.height, on ? menu_style::bar_colour : black,
                         on ? 1 : 0.35, 18));
        // Tab 0 is the player's own, so board spans are shifted by one; stats_world::span() undoes
        // the same shift.
        const std::string name = i == 0 ? "Yours" : board_title(static_cast<board_span>(i - 1));
        f.add(on ? on_bar(name, b.centre(), 40) : label(name, b.centre(), 40));
    }
}

void draw_world(const stats_view& v, frame& f) {
    const stats_world& w = v.world;
    const double cx = view_width / 2;
    const std::string period = w.board.period.empty() || w.board.period == "all"
                                   ? std::string()
                                   : "  \u00b7  " + w.board.period;
    f.add(label("Top " + std::to_string(w.board.top.size()) + period, {column_x[0], 430}, 40, faint,
                text_align::left));
    f.add(label("Around you", {column_x[1], 430}, 40, faint, text_align::left));
    for (int i = 0; i < w.lines(); ++i) {
        // Not null here, since i stays below lines(), the sum of the two lists that line() looks
        // through.
        const world_line* l = w.line(i);
        const overlay_box b = line_box(w, i);
        const bool focused = w.focus == i;
        if (focused)
            f.add(panel_rect(b.x - 12, b.y, b.width + 24, b.height, menu_style::bar_colour, 1, 10));
        // The player's own lines are gold, but a focused line takes the bar's dark ink instead, as
        // on_bar ignores this tone.
        const colour tone = l->mine ? colour{250, 200, 70} : ink;
        const double mid = b.y + b.height / 2;
        const auto cell = [&](std::string text, double x, text_align align) {
            f.add(focused ? on_bar(std::move(text), {x, mid}, 32, align)
                          : label(std::move(text), {x, mid}, 32, tone, align));
        };
        cell("#" + std::to_string(l->rank), b.x, text_align::left);
        cell(l->name + "  (" + l->short_id + ")", b.x + 150, text_align::left);
        cell(std::to_string(l->score) + " s", b.x + b.width, text_align::right);
    }
    // Ten lines down, at 470 + 10 * 40 = 870, the middle of a column of twenty.
    const double middle = lines_top + 10 * line_h;
    // Waiting and an empty board each get a message in the middle. A board that failed gets
    // neither here, as its problem is told by the note near the footer.
    if (!w.board.came && w.board.problem.empty())
        f.add(label("Asking the server\u2026", {cx, middle}, 48, faint));
    else if (w.board.came && w.board.top.empty())
        f.add(
            label("No runs on this board yet: play one from the title.", {cx, middle}, 48, faint));
    // Left out when the top is empty too, since the message in the middle already says so.
    if (w.board.came && w.board.around.empty() && !w.board.top.empty())
        f.add(label("No run of yours here yet", {column_x[1], lines_top + line_h / 2}, 32, faint,
                    text_align::left));
    // The page's own note hides the board's problem while it is set.
    const std::string note = !w.note.empty() ? w.note : w.board.problem;
    if (!note.empty()) f.add(label(note, {cx, view_height - 210}, 36, colour{255, 190, 160}));
    f.add(label("\u2190 \u2192  boards     \u2191 \u2193  choose     Enter or A: watch the run     "
                "Escape or B: back",
                {cx, view_height - 150}, 38, faint));
}

} // namespace

// Returns a pointer into the board's own lists, so it must not be kept once the board is replaced
// or its lists change.
const world_line* stats_world::line(int i) const {
    // Tested before the cast, which would turn a negative index into a huge one.
    if (i < 0) return nullptr;
    const auto k = static_cast<std::size_t>(i);
    if (k < board.top.size()) return &board.top[k];
    // With 20 lines in the top and 5 around, index 22 is around[2] and index 25 gives null.
    if (k - board.top.size() < board.around.size()) return &board.around[k - board.top.size()];
    return nullptr;
}

std::optional<int> stats_tab_at(const stats_view& v, vec2 p) {
    if (!v.world.available) return std::nullopt;
    for (int i = 0; i < stats_tabs; ++i)
        if (tab_box(i).contains(p)) return i;
    return std::nullopt;
}

std::optional<int> stats_line_at(const stats_view& v, vec2 p) {
    // Tab 0 lists no lines, even if a board is still held in the view.
    if (v.world.tab == 0) return std::nullopt;
    for (int i = 0; i < v.world.lines(); ++i)
        if (line_box(v.world, i).contains(p)) return i;
    return std::nullopt;
}

// Works in whole seconds, dropping the part of a second left over. The unit changes at 60 and at
// 3600: 59 gives "59 s", 3599 gives "59 min 59 s" and 3600 gives "1 h 00 min". Hours do not roll
// over into days.
std::string played_time_text(std::uint64_t steps) {
    const std::uint64_t s = steps / static_cast<std::uint64_t>(steps_per_second);
    char buf[64];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%llu s", static_cast<unsigned long long>(s));
    else if (s < 3600)
        std::snprintf(buf, sizeof buf, "%llu min %02llu s", static_cast<unsigned long long>(s / 60),
                      static_cast<unsigned long long>(s % 60));
    else
        std::snprintf(buf, sizeof buf, "%llu h %02llu min",
                      static_cast<unsigned long long>(s / 3600),
                      static_cast<unsigned long long>(s / 60 % 60));
    return buf;
}

std::string average_text(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    return buf;
}

chart_box stats_chart_box() {
    return {330, 720, view_width - 660, 440};
}

void draw_stats_page(const stats_view& v, frame& f) {
    const history_summary& s = v.summary;
    const double cx = view_width / 2;
    f.add(panel_rect(0, 0, view_width, view_height, black, 0.72));
    f.add(panel_rect(200, 110, view_width - 400, view_height - 220, panel, 0.92, 36));
    // The views' tabs stand between the heading and the figures.
    f.add(label("Stats", {cx, v.world.available ? 195.0 : 250.0}, 110));
    draw_tabs(v, f);
    // A board takes the whole space under the tabs, so the figures and the chart below belong to
    // tab 0.
    if (v.world.tab > 0) {
        draw_world(v, f);
        return;
    }

    // Four figures in a row, each over its name.
    const double record = std::max(v.record, static_cast<double>(s.best));
    // The last figure is the mean of the last ten runs, or of as many as there were.
    const int last = static_cast<int>(std::min<std::size_t>(10, s.runs));
    // Matches the wording to the number of runs averaged: 4 runs read "mean of last 4". With none,
    // the name stands under a dash.
    const std::string mean = last == 1   ? std::string("the one run")
                             : last == 0 ? std::string("mean of last ten")
                                         : "mean of last " + std::to_string(last);
    const std::string figures[4][2] = {
        {std::to_string(s.runs), "runs played"},
        {played_time_text(s.steps_played), "time played"},
        {whole_number_text(record) + " s", "record"},
        {s.runs ? average_text(s.average_last_ten) : "-", mean},
    };
    for (int i = 0; i < 4; ++i) {
        // The middle of each quarter of the panel, which is inset by 200 on both sides.
        const double x = 200 + (view_width - 400) * (i + 0.5) / 4;
        f.add(label(figures[i][0], {x, 440}, 84));
        f.add(label(figures[i][1], {x, 510}, 44, faint));
    }

    const chart_box c = stats_chart_box();
    const std::string chart = s.last_fifty.size() <= 1
                                  ? "the last score"
                                  : "the last " + std::to_string(s.last_fifty.size()) + " scores";
    f.add(label(chart, {c.left, c.top - 40}, 40, faint, text_align::left));
    f.add(panel_rect(c.left, c.top + c.height, c.width, 4, faint));
    // An empty list is handled apart, as max_element below needs at least one score to point at.
    if (s.last_fifty.empty()) {
        f.add(label(v.problem.empty() ? "No runs yet: every run you play shows here."
                                      : "The history cannot be read: " + v.problem,
                    {cx, c.top + c.height / 2}, 48, faint));
    } else {
        // The tallest bar stands for this score. The floor of 1 avoids dividing by zero when every
        // score is 0; no bar then equals it, so none is drawn as the best.
        const int top = std::max(1, *std::max_element(s.last_fifty.begin(), s.last_fifty.end()));
        f.add(label(std::to_string(top) + " s", {c.left + c.width, c.top - 40}, 40, faint,
                    text_align::right));
        // Fifty places whatever the count, so a bar keeps its width as the history grows.
        const double slot = c.width / 50, gap = slot * 0.2;
        for (std::size_t i = 0; i < s.last_fifty.size(); ++i) {
            const int score = s.last_fifty[i];
            // A run of 0 seconds still shows, as a sliver.
            const double h = std::max(4.0, c.height * score / top);
            // Scores that tie for the highest are all coloured as best.
            const bool best = score == top;
            // Bars grow up from the base line, so y is the bottom less the height: 30 against a
            // top of 60 is 220 tall and starts at 1160 - 220 = 940. Half the gap goes on each side
            // of the bar.
            f.add(panel_rect(c.left + static_cast<double>(i) * slot + gap / 2, c.top + c.height - h,
                             slot - gap, h, best ? best_bar : bar_colour));
        }
    }
    if (!v.refusal.empty())
        f.add(label(v.refusal, {cx, view_height - 205}, 34, colour{255, 190, 160}));
    if (v.unreadable > 0)
        f.add(label(std::to_string(v.unreadable) +
                        (v.unreadable == 1 ? " line of history.csv could not be read"
                                           : " lines of history.csv could not be read"),
                    {cx, c.top + c.height + 66}, 34, faint));
    f.add(label(v.world.available ? "\u2192  the World's boards     Escape, B or a click: back"
                                  : "Escape, B or a click: back",
                {cx, view_height - 140}, 44, faint));
}

} // namespace gyre
