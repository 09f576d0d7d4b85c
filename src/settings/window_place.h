#pragma once
// The window's place between launches: its size, where it stood and on which display, kept
// under [window] of the settings file and restored within a display that exists.
#include "core/ports.h"
#include <optional>
#include <ostream>
#include <vector>

namespace gyre {

/// The smallest window the game opens or lets the player make: the field's shape at a size
/// its text still reads at.
inline constexpr int least_window_width = 640;
/// The smallest window's height.
inline constexpr int least_window_height = 360;

/// The window's place as the settings file keeps it.
struct window_place {
    int width = 1280;     ///< in the desktop's units
    int height = 720;     ///< in the desktop's units
    std::optional<int> x; ///< from the left of the display's usable area; nothing: centred
    std::optional<int> y; ///< from its top; nothing: centred
    int display = 0;      ///< the display, numbered from 0
    bool operator==(const window_place&) const = default;
};

/// The place stored in `storage`: a missing key keeps its default, and an unreadable one too
/// (a size or an edge that is no whole number, a display past 63), after one line on
/// `warnings` that names it. Nothing is written.
window_place read_window_place(storage_port& storage, std::ostream* warnings);

/// Stores the keys of `now` that differ from `stored`, so an unreadable value is never
/// rewritten unless the window really moved; false when one could not be written.
bool write_window_place(storage_port& storage, const window_place& now, const window_place& stored);

/// A rectangle in the desktop's units.
struct desktop_rect {
    int x = 0; ///< left edge
    int y = 0; ///< top edge
    int w = 0; ///< width
    int h = 0; ///< height
    bool operator==(const desktop_rect&) const = default;
};

/// Where the window opens, in the desktop's units, and on which display.
struct window_opening {
    int display = 0;   ///< the display it opens on
    desktop_rect rect; ///< the window's rectangle
    bool operator==(const window_opening&) const = default;
};

/// Where a window of `place` opens among the displays' usable areas `displays` (by number):
/// on its display, or the first when that one is gone; no smaller than the least window
/// (unless the display is) and no larger than the display; wholly on it, centred when no
/// edge was kept. With no display known, the place's size at the desktop's origin.
window_opening open_window_at(const window_place& place, const std::vector<desktop_rect>& displays);

/// The place to keep of a window standing at `rect` on display `display`, whose usable area
/// is `area`.
window_place place_of(int display, const desktop_rect& rect, const desktop_rect& area);

} // namespace gyre
