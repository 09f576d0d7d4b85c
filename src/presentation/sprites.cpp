#include "presentation/sprites.h"
#include <array>

namespace gyre {

namespace {

// Artwork is drawn pointing along heading 0 (to the right) where it has a
// direction. Contact shapes sit a little inside the drawn shapes, so a graze
// that looks like a miss is a miss.
constexpr std::array<sprite_info, static_cast<std::size_t>(sprite_id::count)> table{{
    // name, width, height, origin x, origin y, sub-images, contact, raster scale
    {"spr_sphere", 900, 900, 450, 450, 1, {-400, -400, 400, 400}, 1},
    {"spr_player", 84, 72, 42, 36, 1, {-24, -13, 14, 13}, 1},
    {"spr_projectile_basic", 44, 20, 22, 10, 1, {-17, -6, 17, 6}, 1},
    {"spr_projectile_rotator", 52, 30, 26, 15, 1, {-20, -10, 20, 10}, 1},
    {"spr_projectile_generator_1", 900, 900, 450, 450, 1, {-380, -380, 380, 380}, 0.08},
    {"spr_projectile_reverse", 52, 36, 26, 18, 1, {-20, -10, 14, 10}, 1},
    {"spr_projectile_marker", 120, 120, 60, 60, 1, {-50, -50, 50, 50}, 0.95},
    {"spr_hexagon", 220, 220, 110, 110, 1, {-95, -95, 95, 95}, 0.6},
    {"spr_play_button", 400, 150, 200, 75, 1, {-200, -75, 200, 75}, 1},
    {"spr_playbutton_bg", 1300, 1300, 650, 650, 1, {-650, -650, 650, 650}, 1},
    {"spr_title", 960, 280, 480, 140, 1, {-480, -140, 480, 140}, 1},
    {"spr_hint", 760, 200, 380, -70, 1, {-380, 70, 380, 270}, 1},
    // Hangs above its anchor, so the record text just below it stays clear.
    {"spr_sound_option", 88, 77, 44, 60, 2, {-40, -56, 40, 13}, 1},
}};

} // namespace

const sprite_info& sprite_of(sprite_id id) {
    return table.at(static_cast<std::size_t>(id));
}

std::span<const sprite_info> all_sprites() {
    return table;
}

} // namespace gyre
