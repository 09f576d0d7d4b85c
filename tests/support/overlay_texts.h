#pragma once
// The texts a frame's overlay holds, for tests of the pages drawn on it.
#include "core/frame.h"
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace gyre::testing {

/// Every text of the overlay, in the order drawn.
inline std::vector<std::string> overlay_texts(const frame& f) {
    std::vector<std::string> out;
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it)) out.push_back(t->text);
    return out;
}

/// Whether the overlay holds this text, whole.
inline bool overlay_says(const frame& f, const std::string& text) {
    const auto all = overlay_texts(f);
    return std::find(all.begin(), all.end(), text) != all.end();
}

/// Where the overlay draws this text, if it does.
inline std::optional<vec2> overlay_place(const frame& f, const std::string& text) {
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it); t && t->text == text) return t->pos;
    return std::nullopt;
}

} // namespace gyre::testing
