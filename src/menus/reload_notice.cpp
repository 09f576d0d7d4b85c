/*
 * Breaks each error into short lines, sizes a panel to the number of lines, and draws it centred
 * over a dimmed view with the file's name above and the hints below. It keeps no state, so the
 * caller passes the errors on each draw.
 */
#include "menus/reload_notice.h"
#include "core/field.h"
#include "menus/style.h"
#include "presentation/labels.h"
#include <algorithm>

namespace gyre {

void draw_reload_notice(const std::string& file, const std::vector<std::string>& errors, frame& f) {
    const double cx = view_width / 2;
    constexpr double line_h = 52, top = 470;
    // Each error on as many lines as it needs, broken at spaces.
    constexpr std::size_t longest = 100;
    std::vector<std::string> lines;
    for (const std::string& e : errors) {
        std::string rest = e;
        for (int part = 0; !rest.empty() && part < 3; ++part) {
            if (rest.size() <= longest) {
                lines.push_back(rest);
                break;
            }
            // The last space at or before index 100, so a piece holds at most 100 bytes.
            std::size_t cut = rest.rfind(' ', longest);
            // Without a usable space the cut is made at 100, so each pass shortens the rest; 250
            // letters in a row become 100, 100 and 50.
            if (cut == std::string::npos || cut == 0) cut = longest;
            lines.push_back(rest.substr(0, cut));
            // The space at the cut is dropped, so the next line does not start with it.
            rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
            // An error gets three lines at most, and the ellipsis marks that more was left.
            if (part == 2 && !rest.empty()) lines.back() += "\u2026";
        }
    }
    const double height = 420 + line_h * static_cast<double>(lines.size());
    // A tall panel stops at 110 from the top and grows downwards from there.
    const double y = std::max(110.0, (view_height - height) / 2);
    f.add(overlay_rect{0, 0, view_width, view_height, black, 0.6, 0});
    f.add(overlay_rect{200, y, view_width - 400, height, menu_style::panel_colour, 0.94, 36});
    f.add(outlined_text(file + " does not reload", {cx, y + 130}, 72, menu_style::ink));
    for (std::size_t i = 0; i < lines.size(); ++i)
        f.add(outlined_text(lines[i], {300, y + top - 200 + line_h * static_cast<double>(i)}, 36,
                            colour{255, 170, 150}, text_align::left));
    f.add(outlined_text("The last version that read plays on: fix the file and save it again.",
                        {cx, y + height - 130}, 40, menu_style::dim_ink));
    f.add(outlined_text("Escape, B or Enter: play on", {cx, y + height - 70}, 40,
                        menu_style::dim_ink));
}

} // namespace gyre
