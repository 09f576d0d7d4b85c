/*
 * Handles one tick of a scrolling list of attacks and paints it. The caller keeps the
 * practice_view: answering a tick changes its focus and first row, and drawing reads them
 * unchanged. Hit testing and drawing take their rectangles from row_box and stop at the same last
 * row, so a click lands on the row the player sees. The chosen row goes back to the caller as an
 * index, and nothing is started here.
 */
#include "menus/practice_page.h"
#include "core/field.h"
#include "menus/list_scroll.h"
#include "menus/style.h"
#include "presentation/labels.h"
#include "presentation/screen_layout.h"
#include <algorithm>

namespace gyre {

namespace {

constexpr double panel_x = 560, panel_y = 110;
constexpr double rows_top = 340, row_h = 78, rows_x = 700, rows_w = view_width - 1400;

// Counts from the first row shown, so with first at 2, row 5 stands at 340 + 3 * 78 = 574. The box
// is 8 units shorter than the pitch, which leaves a gap between rows.
overlay_box row_box(const practice_view& v, int row) {
    return {rows_x, rows_top + (row - v.first) * row_h, rows_w, row_h - 8};
}

int rows_of(const practice_view& v) {
    return static_cast<int>(v.attacks.size());
}

void follow_focus(practice_view& v) {
    keep_in_sight(v.focus, v.first, rows_of(v), practice_rows_shown);
}

} // namespace

std::optional<int> practice_row_at(const practice_view& v, vec2 p) {
    // One past the last row shown: 14 attacks with first at 2 give min(14, 12) = 12, so rows 2 to
    // 11 can be hit.
    const int last = std::min(rows_of(v), v.first + practice_rows_shown);
    for (int i = v.first; i < last; ++i)
        if (row_box(v, i).contains(p)) return i;
    return std::nullopt;
}

practice_answer answer_practice_page(practice_view& v, const menu_moves& m) {
    practice_answer out;
    if (m.back) {
        out.back = true;
        return out;
    }
    // Up and down in the same tick cancel out. The sum is not bounded here and may step past
    // either end.
    v.focus += (m.down ? 1 : 0) - (m.up ? 1 : 0);
    // A pointer at rest does not take the focus back from the keys.
    if (m.pointer_moved && m.pointer)
        if (const auto r = practice_row_at(v, *m.pointer)) v.focus = *r;
    follow_focus(v);
    // An empty list has no row to choose; stepping back was already answered above.
    if (rows_of(v) == 0) return out;
    // A release with a pointer outranks accept, so one that misses every row chooses nothing that
    // tick.
    if (m.release && m.pointer) {
        if (const auto r = practice_row_at(v, *m.pointer)) {
            v.focus = *r;
            out.practise = *r;
        }
    } else if (m.accept) {
        out.practise = v.focus;
    }
    return out;
}

void draw_practice_page(const practice_view& v, frame& f) {
    const double cx = view_width / 2;
    f.add(overlay_rect{0, 0, view_width, view_height, black, 0.72, 0});
    f.add(overlay_rect{panel_x, panel_y, view_width - 2 * panel_x, view_height - 2 * panel_y,
                       menu_style::panel_colour, 0.92, 36});
    f.add(outlined_text("Practice", {cx, 220}, 110, menu_style::ink));
    f.add(outlined_text("The attacks of " + v.pack, {cx, 296}, 36, menu_style::dim_ink));
    const int last = std::min(rows_of(v), v.first + practice_rows_shown);
    for (int i = v.first; i < last; ++i) {
        const overlay_box b = row_box(v, i);
        const bool focused = i == v.focus;
        if (focused)
            f.add(
                overlay_rect{b.x - 16, b.y, b.width + 32, b.height, menu_style::bar_colour, 1, 12});
        const std::string& name = v.attacks[static_cast<std::size_t>(i)];
        overlay_text t = outlined_text(name, {b.x, b.y + b.height / 2}, 40,
                                       focused ? menu_style::bar_ink : menu_style::ink,
                                       text_align::left, text_valign::middle);
        if (focused) t.outline_width = 0;
        f.add(std::move(t));
        if (v.now && *v.now == name) {
            overlay_text n = outlined_text("practised now", {b.right(), b.y + b.height / 2}, 32,
                                           focused ? menu_style::bar_ink : menu_style::dim_ink,
                                           text_align::right, text_valign::middle);
            if (focused) n.outline_width = 0;
            f.add(std::move(n));
        }
    }
    if (v.first > 0) f.add(outlined_text("\u25b2", {cx, rows_top - 30}, 32, menu_style::dim_ink));
    if (last < rows_of(v))
        f.add(outlined_text("\u25bc", {cx, rows_top + practice_rows_shown * row_h + 16}, 32,
                            menu_style::dim_ink));
    f.add(outlined_text("\u2191 \u2193  choose     Enter or A: practise     Escape or B: back",
                        {cx, view_height - 150}, 40, menu_style::dim_ink));
}

} // namespace gyre
