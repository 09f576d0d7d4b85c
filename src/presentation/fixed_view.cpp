#include "presentation/fixed_view.h"
#include "core/field.h"
#include "core/kinds.h"
#include "presentation/effect_art.h"
#include "presentation/screen_layout.h"
#include "presentation/sprites.h"
#include <algorithm>

namespace gyre {

namespace {

// Drawn at the turning view's size on the screen: the marker the player steers, and the
// brackets round what hit it, which must be found at a glance.
bool kept_full_size(const sprite_info* s) {
    return s == art_of(kind_id::player) || s == rim_of(art_of(kind_id::player)) ||
           s == &sprite_of(effect_sprite::target) || s == &sprite_of(effect_sprite::target_rim);
}

// A piece of artwork moved into a margin: centred on its box there, at `scale`.
overlay_sprite in_margin(const world_item& it, vec2 origin, double scale) {
    const sprite_info& s = *it.sprite;
    const vec2 centre{origin.x + (s.width / 2 - s.origin_x) * scale,
                      origin.y + (s.height / 2 - s.origin_y) * scale};
    return overlay_sprite{it.sprite, it.subimage, centre, scale, it.tint, it.alpha};
}

} // namespace

bool drawn_upright(const sprite_info* sprite) {
    if (sprite == &title_art) return true;
    for (const kind_id k : {kind_id::play_button, kind_id::hint, kind_id::sound_option})
        if (sprite == art_of(k)) return true;
    return false;
}

void fix_view(frame& f) {
    // What stood upright on the display was turned against the view; without the view's
    // turn it keeps the turn it had on the display: none.
    const double turn = f.view.angle;
    const sprite_info* hint = art_of(kind_id::hint);
    const sprite_info* hint_rim = rim_of(hint);
    std::vector<overlay_item> moved;
    std::vector<std::size_t> removed_before(f.items.size() + 1, 0);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        removed_before[i] = i - kept;
        world_item it = f.items[i];
        // The title and the hint would stand across the orbit and the sphere: they go to the
        // right margin, at the size of the margin.
        if (it.sprite == &title_art) {
            const vec2 origin{
                fixed_title_at.x - (title_art.width / 2 - title_art.origin_x) * fixed_title_scale,
                fixed_title_at.y - (title_art.height / 2 - title_art.origin_y) * fixed_title_scale};
            moved.push_back(in_margin(it, origin, fixed_title_scale));
            continue;
        }
        if (it.sprite == hint || it.sprite == hint_rim) {
            moved.push_back(in_margin(it, fixed_hint_origin, fixed_hint_scale));
            continue;
        }
        if (drawn_upright(it.sprite)) it.angle += turn;
        if (kept_full_size(it.sprite)) {
            it.scale_x *= fixed_view_zoom;
            it.scale_y *= fixed_view_zoom;
        }
        f.items[kept++] = it;
    }
    removed_before[f.items.size()] = f.items.size() - kept;
    f.items.resize(kept);
    for (text_item& t : f.texts) {
        t.angle += turn;
        if (t.before_item < removed_before.size()) t.before_item -= removed_before[t.before_item];
    }
    for (overlay_item& o : moved) f.add(std::move(o));
    f.view = view_spec{sphere_position, 0, f.view.width * fixed_view_zoom,
                       f.view.height * fixed_view_zoom};
}

} // namespace gyre
