#pragma once
// The artwork the platform rasterises: every kind's own, which its row in the kind table
// carries, and the title, which the play button draws beside its own.
#include "core/boxes.h"
#include <span>

namespace gyre {

/// The title artwork.
inline constexpr sprite_info title_art{
    "spr_title", 960, 280, 480, 140, 1, {-480, -140, 480, 140}, 1};

/// Every piece of artwork, for the platform to rasterise.
std::span<const sprite_info* const> all_sprites();

} // namespace gyre
