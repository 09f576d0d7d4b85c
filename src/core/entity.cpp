#include "core/entity.h"
#include "core/frame.h"

namespace gyre {

box entity::bounds() const {
    if (!sprite) return {x, y, x, y};
    return sprite_box(*sprite, pos(), display_turn(), scale_x, scale_y);
}

void entity::draw_self(gyre::frame& f) const {
    if (!sprite) return;
    f.items.push_back(world_item{sprite, frame, pos(), display_angle, scale_x, scale_y, tint, alpha,
                                 picture_id(id)});
}

} // namespace gyre
