#include "presentation/screen_layout.h"
#include "core/field.h"
#include "core/kinds.h"
#include "presentation/pad_glyphs.h"
#include "presentation/view.h"

namespace gyre {

std::optional<hint_on_screen> find_hint(const frame& f) {
    const sprite_info* art = art_of(kind_id::hint);
    if (!art) return std::nullopt;
    // The pad's hint stands in the same box when a pad was last used.
    const sprite_info* pad = &pad_hint_art();
    const auto is_hint = [&](const sprite_info* s) { return s == art || s == pad; };
    // The fixed view draws it in its margin, centred on its box.
    for (const overlay_item& item : f.overlay)
        if (const auto* s = std::get_if<overlay_sprite>(&item); s && is_hint(s->sprite)) {
            if (s->alpha <= 0) return std::nullopt;
            // From the box's centre back to the point it hangs from.
            const vec2 origin{s->centre.x - (art->width / 2 - art->origin_x) * s->scale,
                              s->centre.y - (art->height / 2 - art->origin_y) * s->scale};
            return hint_on_screen{origin, s->scale, s->tint, s->alpha};
        }
    // The turning view hangs it below the marker, upright, at the field's scale.
    for (const world_item& it : f.items)
        if (is_hint(it.sprite)) {
            if (it.alpha <= 0) return std::nullopt;
            const double k = f.view.width > 0 ? view_width / f.view.width : 1;
            return hint_on_screen{field_to_overlay(f, it.pos), k * it.scale_x, it.tint, it.alpha};
        }
    return std::nullopt;
}

} // namespace gyre
