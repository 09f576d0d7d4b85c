#pragma once
// The menus' colours, shared by every page over the field: a dark panel with light text, and
// a light bar under the focused row.
#include "core/colour.h"

namespace gyre::menu_style {

inline constexpr colour ink{226, 229, 238};        ///< the pages' text
inline constexpr colour dim_ink{150, 156, 172};    ///< hints, labels and notes of less weight
inline constexpr colour panel_colour{17, 19, 27};  ///< the panel behind a page
inline constexpr colour bar_colour{244, 245, 250}; ///< the bar under the focused row
inline constexpr colour bar_ink{18, 20, 28};       ///< text on that bar
inline constexpr colour cap_colour{46, 50, 64};    ///< a key cap on the controls page
inline constexpr colour on_colour{52, 178, 112};   ///< a switch that is on
inline constexpr colour off_colour{92, 97, 114};   ///< a switch that is off
inline constexpr colour note_colour{255, 196, 84}; ///< a note to the player
inline constexpr colour wait_colour{255, 196, 84}; ///< a key cap waiting for its key

} // namespace gyre::menu_style
