#include "settings/window_place.h"
#include "core/warning.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace gyre {

namespace {

// Larger than any desktop: a size or an edge past it is no place a window stood.
constexpr int farthest = 1 << 20;
// More displays than a desk holds.
constexpr int most_displays = 64;

// The whole number a text holds from `least` to `most`, or nothing.
std::optional<int> whole(const std::string& text, int least, int most) {
    const auto v = parse_number(text);
    if (!v || *v != std::floor(*v) || *v < least || *v > most) return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

window_place read_window_place(storage_port& storage, std::ostream* warnings) {
    window_place p;
    // Each key's text read as a whole number in its range, or left at its default with a line.
    const auto read = [&](const char* key, int least, int most, const char* what, auto set) {
        const auto text = storage.read_text(window_section, key);
        if (!text) return;
        if (const auto v = whole(*text, least, most)) return set(*v);
        if (warnings)
            warn(*warnings, std::string(settings_file_name) + ": [" + window_section + "] " + key +
                                " = \"" + *text + "\" is not " + what + "; using the default");
    };
    read(window_width_key, 1, farthest, "a width in whole units", [&](int v) { p.width = v; });
    read(window_height_key, 1, farthest, "a height in whole units", [&](int v) { p.height = v; });
    read(window_x_key, -farthest, farthest, "a whole number", [&](int v) { p.x = v; });
    read(window_y_key, -farthest, farthest, "a whole number", [&](int v) { p.y = v; });
    read(window_display_key, 0, most_displays - 1, "a display from 0 to 63",
         [&](int v) { p.display = v; });
    return p;
}

bool write_window_place(storage_port& storage, const window_place& now,
                        const window_place& stored) {
    bool ok = true;
    const auto keep = [&](const char* key, std::optional<int> v, std::optional<int> before) {
        if (v && v != before) ok = storage.write(window_section, key, *v) && ok;
    };
    keep(window_width_key, now.width, stored.width);
    keep(window_height_key, now.height, stored.height);
    keep(window_x_key, now.x, stored.x);
    keep(window_y_key, now.y, stored.y);
    keep(window_display_key, now.display, stored.display);
    return ok;
}

window_opening open_window_at(const window_place& place,
                              const std::vector<desktop_rect>& displays) {
    if (displays.empty()) return {0, {0, 0, place.width, place.height}};
    const bool there = place.display >= 0 && place.display < static_cast<int>(displays.size());
    const int display = there ? place.display : 0;
    const desktop_rect& area = displays[static_cast<std::size_t>(display)];
    // No smaller than the least window, unless the display itself is.
    const auto fit = [](int want, int least, int room) {
        return std::min(std::max(want, least), std::max(room, 1));
    };
    const int w = fit(place.width, least_window_width, area.w);
    const int h = fit(place.height, least_window_height, area.h);
    // Wholly on the display; a place kept on a display that is gone means nothing on another.
    const auto edge = [](std::optional<int> kept, int size, int room) {
        return kept ? std::clamp(*kept, 0, std::max(room - size, 0)) : std::max(room - size, 0) / 2;
    };
    const int x = edge(there ? place.x : std::nullopt, w, area.w);
    const int y = edge(there ? place.y : std::nullopt, h, area.h);
    return {display, {area.x + x, area.y + y, w, h}};
}

window_place place_of(int display, const desktop_rect& rect, const desktop_rect& area) {
    return window_place{rect.w, rect.h, rect.x - area.x, rect.y - area.y, display};
}

} // namespace gyre
