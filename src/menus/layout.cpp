/*
 * Builds a page's boxes from its row count and the overlay's size, and finds the row a point is
 * in. The panel's height is summed from heading, rows and footer room and then centred; the rest
 * is placed from the panel. A page without rows, such as the countdown, still gets a panel and a
 * footer.
 */
#include "menus/layout.h"
#include <algorithm>

namespace gyre {

namespace {

constexpr double row_height = 84;
constexpr double row_gap = 10;
constexpr double heading_room = 190;
// Room for the footer's lines below the rows.
constexpr double footer_line = 56;
constexpr double footer_margin = 70;
constexpr double note_line = 60;

} // namespace

int page_layout::row_at(vec2 p, std::size_t& place) const {
    place = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].contains(p)) continue;
        // `places` is flat, row after row: with two places to a row, index 5 is row 2, place 1. A
        // point on the row but in no place leaves `place` at 0.
        for (std::size_t k = 0; k < places.size(); ++k)
            if (k / keys_per_action == i && places[k].contains(p)) place = k % keys_per_action;
        return static_cast<int>(i);
    }
    return -1;
}

page_layout layout_of(menu_page page, double w, double h) {
    page_layout l;
    const int rows = page == menu_page::main                                       ? main_rows
                     : page == menu_page::controls || page == menu_page::capture   ? controls_rows
                     : page == menu_page::boards || page == menu_page::boards_name ? boards_rows
                     : page == menu_page::boards_delete                            ? delete_rows
                                                                                   : 0;
    // The page is told by its row count, so no other page may have as many rows as the controls
    // page.
    const bool keys_page = rows == controls_rows;
    const bool boards_page = page == menu_page::boards || page == menu_page::boards_name;
    // The controls page's footer lists every fixed key in a line, and the boards page the
    // server's address: they need the width.
    const double width = std::min(keys_page || boards_page ? 1600.0 : 1240.0, w - 80);
    const int footer_lines = keys_page ? 3 : 2;
    // The controls page says what a change did on a line of its own over the footer.
    const double note_room = keys_page || boards_page ? note_line : 0;
    const double footer_room = footer_margin + note_room + footer_lines * footer_line;
    // The boards page, with 5 rows, comes to 190 + 5 * 94 + (70 + 60 + 2 * 56) = 902.
    const double height = heading_room + rows * (row_height + row_gap) + footer_room;
    l.panel = {(w - width) / 2, (h - height) / 2, width, height};
    l.heading = {w / 2, l.panel.y + heading_room * 0.48};
    const double inset = 48;
    for (int i = 0; i < rows; ++i)
        l.rows.push_back(area{l.panel.x + inset,
                              l.panel.y + heading_room + i * (row_height + row_gap),
                              width - 2 * inset, row_height});
    if (keys_page)
        for (int a = 0; a < static_cast<int>(action_count); ++a) {
            const area& r = l.rows[static_cast<std::size_t>(a)];
            for (std::size_t k = 0; k < keys_per_action; ++k) {
                const double cell = r.width * 0.3;
                // In a row 1504 wide the cells are 451.2 wide and start 541.4 and 1016.6 in, which
                // leaves about 36 free at the right.
                const double left = r.x + r.width * 0.36 + static_cast<double>(k) * (cell + 24);
                l.places.push_back(area{left, r.y + 6, cell, r.height - 12});
            }
        }
    const double below_rows = l.panel.y + height - footer_room;
    l.note = {w / 2, below_rows + footer_margin * 0.6};
    l.footer = {w / 2, below_rows + note_room + footer_margin * 0.6};
    l.footer_step = footer_line;
    return l;
}

// The centre of this box also divides down from up when a level is clicked, so moving it moves
// that border too.
area value_area(const area& row) {
    const double width = row.width * 0.36;
    return area{row.x + row.width - width - 16, row.y, width, row.height};
}

} // namespace gyre
