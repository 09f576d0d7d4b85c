#pragma once
// A list page's rows that scroll: the focus kept on the list and in sight.
#include <algorithm>

namespace gyre {

/// Keeps `focus` on a list of `rows` and the window of `shown` rows from `first` over it.
inline void keep_in_sight(int& focus, int& first, int rows, int shown) {
    focus = std::clamp(focus, 0, std::max(0, rows - 1));
    if (focus < first) first = focus;
    if (focus >= first + shown) first = focus - shown + 1;
    first = std::clamp(first, 0, std::max(0, rows - shown));
}

} // namespace gyre
