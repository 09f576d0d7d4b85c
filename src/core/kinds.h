#pragma once
// Every kind of entity the game knows, each in one row: its name, its family, where it is
// drawn and its artwork. A kind's class names its row by `kind_of`; its handlers are the
// ones it overrides. Adding a kind is a value here, its row below, and its class.
#include "core/boxes.h"
#include "core/colour.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gyre {

/// The kinds of entity; `count` is not a kind.
enum class kind_id : std::uint8_t {
    camera,
    evilsphere,
    player,
    mouse,
    hazard_parent,
    projectile_basic,
    projectile_rotator,
    projectile_generator_1,
    projectile_reverse,
    projectile_marker,
    hexagon_particle,
    play_button,
    playbutton_bg,
    hint,
    sound_option,
    count
};

/// Number of kinds.
inline constexpr std::size_t kind_count = static_cast<std::size_t>(kind_id::count);

/// Index of a kind in per-kind tables.
constexpr std::size_t index_of(kind_id k) {
    return static_cast<std::size_t>(k);
}

/// The layer of a kind that is never drawn.
inline constexpr int not_drawn = 0;

/// A drawn kind's tint slot not yet given: a row with artwork must name its slot or
/// `untinted`, and the tests hold every row to it.
inline constexpr int tint_unset = -2;
/// The tint slot of a kind drawn in its artwork's own white (or in a colour no flash reaches).
inline constexpr int untinted = -1;

/// What the game knows of a kind besides its class.
struct kind_descriptor {
    kind_id id;                      ///< the kind of the row, which stands at its index
    std::string_view name;           ///< the game's name, as traces and input scripts write it
    kind_id parent = kind_id::count; ///< the family it belongs to; `count` for none
    int layer = not_drawn;           ///< drawn back to front by rising layer, one kind a layer
    std::optional<sprite_info> art;  ///< its artwork, which every entity of it starts with
    int tint = tint_unset;           ///< the palette slot its flashes take it from, or untinted
    std::string_view rim = {};       ///< the artwork of the rim drawn under it; empty for none
};

/// Every kind's row, in the order of kind_id. Artwork is drawn pointing along heading 0
/// (to the right) where it has a direction. Contact shapes sit a little inside the drawn
/// shapes, so a graze that looks like a miss is a miss. Artwork fields: file name, width,
/// height, origin x, origin y, sub-images, contact shape, raster scale; then the tint slot
/// and the rim's artwork, which the presentation outlines it with (every threat has one).
inline constexpr std::array<kind_descriptor, kind_count> kinds{{
    // Draws the background, the view, and the counter and record over everything.
    {kind_id::camera, "camera", kind_id::count, 130, std::nullopt},
    // Under everything that can hurt, so that no projectile is hidden behind it.
    {kind_id::evilsphere, "evilsphere", kind_id::count, 25,
     sprite_info{"spr_sphere", 900, 900, 450, 450, 1, {-400, -400, 400, 400}, 1}, slot_sphere},
    {kind_id::player, "player", kind_id::count, 90,
     sprite_info{"spr_player", 84, 72, 42, 36, 1, {-24, -13, 14, 13}, 1}, slot_marker,
     "spr_player_rim"},
    {kind_id::mouse, "mouse", kind_id::count, not_drawn, std::nullopt},
    // The four projectile kinds belong to the hazard family: the start click clears it,
    // wall spam flashes it, and touching any of them ends a run. Warning markers stand
    // outside it.
    {kind_id::hazard_parent, "hazard_parent", kind_id::count, not_drawn, std::nullopt},
    {kind_id::projectile_basic, "projectile_basic", kind_id::hazard_parent, 70,
     sprite_info{"spr_projectile_basic", 44, 20, 22, 10, 1, {-17, -6, 17, 6}, 1}, slot_projectile,
     "spr_projectile_basic_rim"},
    {kind_id::projectile_rotator, "projectile_rotator", kind_id::hazard_parent, 50,
     sprite_info{"spr_projectile_rotator", 52, 30, 26, 15, 1, {-20, -10, 20, 10}, 1},
     slot_projectile, "spr_projectile_rotator_rim"},
    {kind_id::projectile_generator_1, "projectile_generator_1", kind_id::hazard_parent, 60,
     sprite_info{"spr_projectile_generator_1", 900, 900, 450, 450, 1, {-380, -380, 380, 380}, 0.08},
     slot_projectile, "spr_projectile_generator_1_rim"},
    {kind_id::projectile_reverse, "projectile_reverse", kind_id::hazard_parent, 40,
     sprite_info{"spr_projectile_reverse", 52, 36, 26, 18, 1, {-20, -10, 14, 10}, 1},
     slot_projectile, "spr_projectile_reverse_rim"},
    // Under the projectiles, which fly over it.
    {kind_id::projectile_marker, "projectile_marker", kind_id::count, 30,
     sprite_info{"spr_projectile_marker", 120, 120, 60, 60, 1, {-50, -50, 50, 50}, 0.95},
     slot_projectile, "spr_projectile_marker_rim"},
    // The background, behind everything.
    {kind_id::hexagon_particle, "hexagon_particle", kind_id::count, 10,
     sprite_info{"spr_hexagon", 220, 220, 110, 110, 1, {-95, -95, 95, 95}, 0.6}, slot_hexagon},
    {kind_id::play_button, "play_button", kind_id::count, 100,
     sprite_info{"spr_play_button", 400, 150, 200, 75, 1, {-200, -75, 200, 75}, 1},
     slot_projectile},
    // Just above the hexagons, so that projectiles still flying over the title screen and
    // the marker the hint points at are never dimmed by it. A backdrop drawn white.
    {kind_id::playbutton_bg, "playbutton_bg", kind_id::count, 20,
     sprite_info{"spr_playbutton_bg", 1300, 1300, 650, 650, 1, {-650, -650, 650, 650}, 1},
     untinted},
    {kind_id::hint, "hint", kind_id::count, 110,
     sprite_info{"spr_hint", 760, 200, 380, -70, 1, {-380, 70, 380, 270}, 1}, slot_projectile,
     "spr_hint_rim"},
    // Hangs above its anchor, so the record text just below it stays clear.
    {kind_id::sound_option, "sound_option", kind_id::count, 120,
     sprite_info{"spr_sound_option", 88, 77, 44, 60, 2, {-40, -56, 40, 13}, 1}, slot_projectile},
}};

/// What a row leaves out that the game needs of it, empty for a complete row: a drawn kind
/// names its tint slot (or untinted), and a threat (a member of the hazard family with
/// artwork) names its rim.
constexpr std::string_view kind_row_gap(const kind_descriptor& d) {
    if (d.art && d.tint == tint_unset) return "a drawn kind without its tint slot (or untinted)";
    if (d.tint != tint_unset && (d.tint < untinted || d.tint > slot_projectile))
        return "a tint slot that is no palette slot";
    if (!d.art && (d.tint != tint_unset || !d.rim.empty()))
        return "a tint or a rim for a kind that is never drawn";
    if (d.art && d.parent == kind_id::hazard_parent && d.rim.empty())
        return "a threat without a rim";
    return {};
}

/// The row of a kind.
constexpr const kind_descriptor& descriptor_of(kind_id k) {
    return kinds[index_of(k)];
}

// Every row stands at its kind's index and leaves out nothing the game needs.
static_assert([] {
    for (std::size_t i = 0; i < kind_count; ++i)
        if (index_of(kinds[i].id) != i || !kind_row_gap(kinds[i]).empty()) return false;
    return true;
}());

/// The game's name of a kind, as traces and input scripts write it.
constexpr std::string_view kind_name(kind_id k) {
    return descriptor_of(k).name;
}

/// The kind of that name, if there is one.
constexpr std::optional<kind_id> kind_from_name(std::string_view name) {
    for (const kind_descriptor& d : kinds)
        if (d.name == name) return d.id;
    return std::nullopt;
}

/// The parent kind, or `count` for none.
constexpr kind_id kind_parent(kind_id k) {
    return descriptor_of(k).parent;
}

/// Whether k is family itself or one of its members (at any depth).
constexpr bool kind_is(kind_id k, kind_id family) {
    for (kind_id c = k; c != kind_id::count; c = kind_parent(c))
        if (c == family) return true;
    return false;
}

/// The artwork of a kind, or null for a kind without any.
constexpr const sprite_info* art_of(kind_id k) {
    const std::optional<sprite_info>& art = descriptor_of(k).art;
    return art ? &*art : nullptr;
}

/// The kinds that are drawn, back to front.
inline constexpr auto draw_order = [] {
    constexpr auto drawn = static_cast<std::size_t>(std::count_if(
        kinds.begin(), kinds.end(), [](const kind_descriptor& d) { return d.layer != not_drawn; }));
    std::array<kind_id, drawn> order{};
    std::size_t n = 0;
    for (const kind_descriptor& d : kinds)
        if (d.layer != not_drawn) order[n++] = d.id;
    std::sort(order.begin(), order.end(),
              [](kind_id a, kind_id b) { return descriptor_of(a).layer < descriptor_of(b).layer; });
    return order;
}();

// The table checks itself: every row where its kind says, every name its own, every
// family a kind of the table that leads to no loop, one kind to a layer.
static_assert(
    [] {
        for (std::size_t i = 0; i < kind_count; ++i) {
            const kind_descriptor& d = kinds[i];
            if (index_of(d.id) != i || d.name.empty()) return false;
            if (d.art && d.art->name.empty()) return false;
            for (std::size_t j = 0; j < i; ++j)
                if (kinds[j].name == d.name) return false;
            std::size_t depth = 0;
            for (kind_id p = d.parent; p != kind_id::count; p = kind_parent(p))
                if (index_of(p) >= kind_count || ++depth > kind_count) return false;
        }
        return true;
    }(),
    "every kind has one row, at its own index, with a name of its own and a family that ends");
static_assert(std::adjacent_find(draw_order.begin(), draw_order.end(),
                                 [](kind_id a, kind_id b) {
                                     return descriptor_of(a).layer == descriptor_of(b).layer;
                                 }) == draw_order.end(),
              "two kinds share a layer, so which is drawn over the other is left to chance");

} // namespace gyre
