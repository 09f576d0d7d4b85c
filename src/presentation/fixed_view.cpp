#include "presentation/fixed_view.h"
#include "core/field.h"
#include "core/kinds.h"
#include "presentation/sprites.h"

namespace gyre {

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
    for (world_item& it : f.items)
        if (drawn_upright(it.sprite)) it.angle += turn;
    for (text_item& t : f.texts) t.angle += turn;
    f.view = view_spec{sphere_position, 0, f.view.width * fixed_view_zoom,
                       f.view.height * fixed_view_zoom};
}

} // namespace gyre
