#pragma once
// Where the menus stand in the overlay: one panel in the middle of the view with a heading,
// its rows and a footer, in overlay units. Drawing and pointing read the same boxes.
#include "core/angles.h"
#include "menus/menu.h"
#include "presentation/screen_layout.h"
#include <vector>

namespace gyre {

/// A rectangle in overlay units.
using area = overlay_box;

/// The boxes of one page.
struct page_layout {
    area panel;               ///< the panel behind everything
    vec2 heading;             ///< the heading's centre
    std::vector<area> rows;   ///< each row, top to bottom
    std::vector<area> places; ///< the controls page: two places per action row, in order
    vec2 note;                ///< the centre of a note's line, between the rows and the footer
    vec2 footer;              ///< the centre of the footer's first line
    double footer_step = 0;   ///< from one footer line to the next
    /// The row under a point, -1 for none; `place` says which place of an action row.
    int row_at(vec2 p, std::size_t& place) const;
};

/// Sizes of the menus' texts, in overlay units.
inline constexpr double heading_size = 100;
/// The rows' labels and values.
inline constexpr double row_text_size = 54;
/// The footer's lines.
inline constexpr double footer_size = 40;
/// The footer's lines of keys, smaller: the longest must keep clear of the panel's sides.
inline constexpr double hint_size = 34;

/// The boxes of a page, for an overlay of width w and height h.
page_layout layout_of(menu_page page, double w, double h);

/// Where a level's value is drawn in its row, with the arrows either side of it.
area value_area(const area& row);

} // namespace gyre
