#pragma once
// The turned view and its fit to the display: where a play-field point shows,
// and which play-field point a window pixel is.
#include "core/frame.h"
#include <array>

namespace gyre {

/// The rectangle the view image is drawn into, in display pixels.
struct fit_rect {
    double x = 0;      ///< left edge
    double y = 0;      ///< top edge
    double width = 0;  ///< drawn width
    double height = 0; ///< drawn height
};

/// The largest rectangle of the view's shape that fits the display, centred.
fit_rect screen_fit(double view_w, double view_h, double display_w, double display_h);

/// A play-field point in view pixels: (0, 0) the view's top-left, the field turned.
vec2 field_to_view(const view_spec& v, vec2 p);

/// A point in view pixels back in the play field.
vec2 view_to_field(const view_spec& v, vec2 q);

/// A display pixel as a play-field point, through the fit and the turned view.
vec2 display_to_field(const view_spec& v, const fit_rect& f, vec2 px);

/// Where a play-field point shows in the display, through the turned view and the fit: the
/// inverse of display_to_field.
vec2 field_to_display(const view_spec& v, const fit_rect& f, vec2 p);

/// A point of the field in overlay units, through the picture's view (turning or fixed).
vec2 field_to_overlay(const frame& f, vec2 p);

/// The turned view worked out once, for the many pieces of artwork of one frame.
struct view_turn {
    /// The turn of this view.
    explicit view_turn(const view_spec& v);
    view_spec view; ///< the view
    double c = 1;   ///< cosine of its angle
    double s = 0;   ///< sine of its angle
};

/// The corners of a piece of artwork in view pixels, turned by its heading and by the view:
/// its sprite's top left, top right, bottom right and bottom left.
std::array<vec2, 4> item_corners(const view_turn& t, const world_item& it);

/// Whether a quad with these corners (in view pixels) lies wholly outside the view.
bool outside_view(const view_spec& v, const std::array<vec2, 4>& corners);

} // namespace gyre
