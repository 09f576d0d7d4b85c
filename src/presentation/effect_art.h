#pragma once
// Artwork that only the presentation draws: the rims around threats, the pieces of a hit,
// the invulnerability badge, the pad's glyphs. Like the entities' artwork it is white on
// transparent under assets/art and tinted when drawn.
#include "core/boxes.h"
#include <span>
#include <vector>

namespace gyre {

/// The presentation's own artwork.
enum class effect_sprite : int {
    ring,
    ring_rim,
    shard,
    shield,
    target,
    target_rim,
    pad_a, ///< the pad's glyphs, in the order of pad_glyph
    pad_b,
    pad_x,
    pad_y,
    pad_start,
    pad_back,
    pad_dpad,
    pad_stick,
    hint_pad,     ///< the steering hint for the pad, in the keys' hint's place
    hint_pad_rim, ///< its rim
    count
};

/// The entry of one piece.
const sprite_info& sprite_of(effect_sprite id);

/// The rim drawn under a sprite, or null when it has none: a kind's rim is named in its row
/// of the kind table.
const sprite_info* rim_of(const sprite_info* body);

/// How far a rim reaches out from its body's edge, in pixels at the body's drawn size (the
/// large emitter's reaches half as far again).
inline constexpr double rim_width = 4;

/// Every sprite the platform rasterises: the entities' and the presentation's own.
std::vector<const sprite_info*> drawn_sprites();

} // namespace gyre
