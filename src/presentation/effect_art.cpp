#include "presentation/effect_art.h"
#include "core/kinds.h"
#include "presentation/sprites.h"
#include <array>
#include <optional>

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

// The rim of each kind whose row names one, at its kind's index.
const std::array<std::optional<sprite_info>, kind_count>& kind_rims() {
    static const auto t = [] {
        std::array<std::optional<sprite_info>, kind_count> rims{};
        for (const kind_descriptor& d : kinds)
            if (d.art && !d.rim.empty()) rims[index_of(d.id)] = rim(d.rim, *d.art);
        return rims;
    }();
    return t;
}

// The pad's steering hint hangs where the keys' does, in the same box.
constexpr sprite_info pad_hint{"spr_hint_pad", 760, 200, 380, -70, 1, {}, 1};

const std::array<sprite_info, static_cast<std::size_t>(effect_sprite::count)>& table() {
    static const std::array<sprite_info, static_cast<std::size_t>(effect_sprite::count)> t{{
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
    for (const kind_descriptor& d : kinds)
        if (d.art && art_of(d.id) == body) {
            const auto& r = kind_rims()[index_of(d.id)];
            return r ? &*r : nullptr;
        }
    return nullptr;
}

std::vector<const sprite_info*> drawn_sprites() {
    std::vector<const sprite_info*> all;
    for (const sprite_info* s : all_sprites()) all.push_back(s);
    for (const auto& r : kind_rims())
        if (r) all.push_back(&*r);
    for (const sprite_info& s : table()) all.push_back(&s);
    return all;
}

} // namespace gyre
