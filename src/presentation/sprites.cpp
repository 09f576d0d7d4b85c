#include "presentation/sprites.h"
#include "core/kinds.h"
#include <algorithm>
#include <array>

namespace gyre {

namespace {

constexpr std::size_t kinds_with_art = static_cast<std::size_t>(std::count_if(
    kinds.begin(), kinds.end(), [](const kind_descriptor& d) { return d.art.has_value(); }));

// The kinds' artwork in the order of the kind table, then the title.
constexpr std::array<const sprite_info*, kinds_with_art + 1> table = [] {
    std::array<const sprite_info*, kinds_with_art + 1> all{};
    std::size_t n = 0;
    for (const kind_descriptor& d : kinds)
        if (d.art) all[n++] = &*d.art;
    all[n] = &title_art;
    return all;
}();

} // namespace

std::span<const sprite_info* const> all_sprites() {
    return table;
}

} // namespace gyre
