#pragma once
// Where the texts and pictures over the field stand on the screen, in overlay units, in each
// view. The turning view keeps the score and the title on the line from the marker to the
// sphere; the fixed view shows the whole orbit in the middle of the screen and moves what
// would stand on it into the margins either side, where nothing comes at the marker: only
// projectiles already past it fly there, and the arrows that close in start further in.
#include "core/angles.h"
#include "core/frame.h"
#include <optional>

namespace gyre {

/// A rectangle of the overlay, in overlay units.
struct overlay_box {
    double x = 0;      ///< left edge
    double y = 0;      ///< top edge
    double width = 0;  ///< width
    double height = 0; ///< height
    /// Its right edge.
    double right() const { return x + width; }
    /// Its bottom edge.
    double bottom() const { return y + height; }
    /// Its centre across.
    double middle() const { return x + width / 2; }
    /// Whether it and `o` share any point.
    bool overlaps(const overlay_box& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    /// Whether a point lies inside.
    bool contains(vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    /// Its centre.
    vec2 centre() const { return {x + width / 2, y + height / 2}; }
};

/// The fixed view's left margin: the score, then phase rises; the title's links at its foot.
inline constexpr overlay_box fixed_left_margin{48, 40, 520, 1360};
/// The fixed view's right margin: the title, the run's summary, the hint at its foot.
inline constexpr overlay_box fixed_right_margin{1992, 40, 520, 1360};

/// Where the record's line stands in the fixed view: its top, centred across the margin, in
/// the corner under the invulnerability badge.
inline constexpr vec2 fixed_record_at{fixed_left_margin.x + fixed_left_margin.width / 2, 128};
/// Where the counter's line stands in the fixed view, under the record's.
inline constexpr vec2 fixed_counter_at{fixed_record_at.x, 180};
/// Where a phase rise is written in the fixed view: the top of its line, under the score.
inline constexpr vec2 fixed_notice_at{fixed_record_at.x, 392};
/// Where a phase rise is written in the turning view: below the counter.
inline constexpr vec2 turning_notice_at{1280, 330};

/// The title artwork in the fixed view: its centre and its scale.
inline constexpr vec2 fixed_title_at{fixed_right_margin.x + fixed_right_margin.width / 2, 250};
/// The title artwork's scale in the fixed view, as wide as the margin.
inline constexpr double fixed_title_scale = 0.52;
/// The top of the run's summary in the fixed view, under the title.
inline constexpr double fixed_summary_top = 390;
/// The top of the run's summary in the turning view, under the play button.
inline constexpr double turning_summary_top = 784;
/// From the top of the summary's first line to its second's, in the turning view.
inline constexpr double turning_summary_step = 68;

/// Where the hint hangs in the fixed view: its origin (the point it hangs from) and its scale,
/// at the foot of the right margin with the start key's cap beside it.
inline constexpr vec2 fixed_hint_origin{fixed_right_margin.x + fixed_right_margin.width / 2 + 52,
                                        1186};
/// The hint's scale in the fixed view: it and the start key's cap fill the margin's width.
inline constexpr double fixed_hint_scale = 0.54;

/// The hint as it shows on the screen, wherever the view put it.
struct hint_on_screen {
    vec2 origin;      ///< the point it hangs from, overlay units
    double scale = 1; ///< overlay units per pixel of its artwork
    colour tint;      ///< its colour
    double alpha = 1; ///< its opacity
};

/// Finds the hint in a picture: hanging below the marker in the turning view, or in the fixed
/// view's margin; none when no hint shows.
std::optional<hint_on_screen> find_hint(const frame& f);

} // namespace gyre
