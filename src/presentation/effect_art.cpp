#include "presentation/effect_art.h"
#include "core/kinds.h"
#include "presentation/sprites.h"
#include <array>

namespace gyre {

namespace {

// A rim's box: its body's, grown by a margin on every side that holds the outline at the
// size the body is drawn, its origin moved with it. It is never touched, so it has no
// contact shape.
constexpr sprite_info rim(std::string_view name, const sprite_info& body) {
    // The margin is wider than the rim, for the round joins at the tips and the emitter's
    // wider rim.
    const double m = (rim_width + 5) / body.raster_scale;
    return sprite_info{
        name, body.width + 2 * m, body.height + 2 * m, body.origin_x + m, body.origin_y + m, 1,
        {},   body.raster_scale};
}

// Each rim beside the sprite it outlines.
struct rimmed {
    kind_id body;
    effect_sprite rim;
};
constexpr std::array<rimmed, 7> rims{{
    {kind_id::projectile_basic, effect_sprite::projectile_basic_rim},
    {kind_id::projectile_rotator, effect_sprite::projectile_rotator_rim},
    {kind_id::projectile_generator_1, effect_sprite::projectile_generator_1_rim},
    {kind_id::projectile_reverse, effect_sprite::projectile_reverse_rim},
    {kind_id::projectile_marker, effect_sprite::projectile_marker_rim},
    {kind_id::player, effect_sprite::player_rim},
    {kind_id::hint, effect_sprite::hint_rim},
}};

// The pad's steering hint hangs where the keys' does, in the same box.
constexpr sprite_info pad_hint{"spr_hint_pad", 760, 200, 380, -70, 1, {}, 1};

const std::array<sprite_info, static_cast<std::size_t>(effect_sprite::count)>& table() {
    static const std::array<sprite_info, static_cast<std::size_t>(effect_sprite::count)> t{{
        rim("spr_projectile_basic_rim", *art_of(kind_id::projectile_basic)),
        rim("spr_projectile_rotator_rim", *art_of(kind_id::projectile_rotator)),
        rim("spr_projectile_generator_1_rim", *art_of(kind_id::projectile_generator_1)),
        rim("spr_projectile_reverse_rim", *art_of(kind_id::projectile_reverse)),
        rim("spr_projectile_marker_rim", *art_of(kind_id::projectile_marker)),
        rim("spr_player_rim", *art_of(kind_id::player)),
        rim("spr_hint_rim", *art_of(kind_id::hint)),
        // name, width, height, origin x, origin y, sub-images, contact, raster scale
        {"spr_fx_ring", 200, 200, 100, 100, 1, {}, 2.4},
        {"spr_fx_ring_rim", 200, 200, 100, 100, 1, {}, 2.4},
        {"spr_fx_shard", 30, 12, 15, 6, 1, {}, 1.5},
        {"spr_fx_shield", 64, 72, 32, 36, 1, {}, 1},
        {"spr_fx_target", 160, 160, 80, 80, 1, {}, 1.6},
        {"spr_fx_target_rim", 160, 160, 80, 80, 1, {}, 1.6},
        // The glyphs stand at most twice their size: beside the hint, A is drawn larger.
        {"spr_pad_a", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_b", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_x", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_y", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_start", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_back", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_dpad", 96, 96, 48, 48, 1, {}, 2},
        {"spr_pad_stick", 96, 96, 48, 48, 1, {}, 2},
        pad_hint,
        rim("spr_hint_pad_rim", pad_hint),
    }};
    return t;
}

} // namespace

const sprite_info& sprite_of(effect_sprite id) {
    return table().at(static_cast<std::size_t>(id));
}

const sprite_info* rim_of(const sprite_info* body) {
    if (body == &sprite_of(effect_sprite::hint_pad)) return &sprite_of(effect_sprite::hint_pad_rim);
    for (const rimmed& r : rims)
        if (art_of(r.body) == body) return &sprite_of(r.rim);
    return nullptr;
}

std::vector<const sprite_info*> drawn_sprites() {
    std::vector<const sprite_info*> all;
    for (const sprite_info* s : all_sprites()) all.push_back(s);
    for (const sprite_info& s : table()) all.push_back(&s);
    return all;
}

} // namespace gyre
