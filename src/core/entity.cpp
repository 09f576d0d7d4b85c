/*
 * Works out an entity's extent afresh on each call.
 */
#include "core/entity.h"

namespace gyre {

box entity::bounds() const {
    if (!sprite) return {x, y, x, y};
    // Although const, this may refresh the cached turn_.
    return sprite_box(*sprite, pos(), display_turn(), scale_x, scale_y);
}

} // namespace gyre
