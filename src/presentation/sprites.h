#pragma once
// The sprite table: every piece of artwork with its size in play-field pixels,
// origin, sub-images and contact shape. Headless runs measure boxes from it
// exactly as a windowed run does.
#include "core/boxes.h"
#include <span>

namespace gyre {

/// The game's artwork.
enum class sprite_id : int {
    sphere,
    player,
    projectile_basic,
    projectile_rotator,
    projectile_generator_1,
    projectile_reverse,
    projectile_marker,
    hexagon,
    play_button,
    playbutton_bg,
    title,
    hint,
    sound_option,
    count
};

/// The entry of one sprite.
const sprite_info& sprite_of(sprite_id id);

/// Every entry, for the platform to rasterise.
std::span<const sprite_info> all_sprites();

} // namespace gyre
