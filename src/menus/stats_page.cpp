#include "menus/stats_page.h"
#include "core/field.h"
#include "menus/style.h"
#include "playfield/camera.h"
#include "presentation/labels.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gyre {

namespace {

// The menus' own text and panel, so the page stands with the others.
constexpr colour ink = menu_style::ink;
constexpr colour faint = menu_style::dim_ink;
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

} // namespace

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
    f.add(label("Stats", {cx, 250}, 110));

    // Four figures in a row, each over its name.
    const double record = std::max(v.record, static_cast<double>(s.best));
    // The last figure is the mean of the last ten runs, or of as many as there were.
    const int last = static_cast<int>(std::min<std::size_t>(10, s.runs));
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
    if (s.last_fifty.empty()) {
        f.add(label(v.problem.empty() ? "No runs yet: every run you play shows here."
                                      : "The history cannot be read: " + v.problem,
                    {cx, c.top + c.height / 2}, 48, faint));
    } else {
        const int top = std::max(1, *std::max_element(s.last_fifty.begin(), s.last_fifty.end()));
        f.add(label(std::to_string(top) + " s", {c.left + c.width, c.top - 40}, 40, faint,
                    text_align::right));
        // Fifty places whatever the count, so a bar keeps its width as the history grows.
        const double slot = c.width / 50, gap = slot * 0.2;
        for (std::size_t i = 0; i < s.last_fifty.size(); ++i) {
            const int score = s.last_fifty[i];
            // A run of 0 seconds still shows, as a sliver.
            const double h = std::max(4.0, c.height * score / top);
            const bool best = score == top;
            f.add(panel_rect(c.left + static_cast<double>(i) * slot + gap / 2, c.top + c.height - h,
                             slot - gap, h, best ? best_bar : bar_colour));
        }
    }
    if (v.unreadable > 0)
        f.add(label(std::to_string(v.unreadable) +
                        (v.unreadable == 1 ? " line of history.csv could not be read"
                                           : " lines of history.csv could not be read"),
                    {cx, c.top + c.height + 66}, 34, faint));
    f.add(label("Escape, B or a click: back", {cx, view_height - 140}, 44, faint));
}

} // namespace gyre
