#pragma once
#include <string_view>

namespace gyre {

/// Whether a word can be a pack's short name: 1 to 32 lower-case letters, digits, '_' and '-',
/// starting with a letter or digit. Files, history lines and replays carry it as it stands.
constexpr bool pack_id_shaped(std::string_view w) {
    if (w.empty() || w.size() > 32) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return w.front() != '_' && w.front() != '-';
}

} // namespace gyre
