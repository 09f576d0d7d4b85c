#include "presentation/draw_order.h"

namespace gyre {

// Back to front. The title's backdrop sits just above the hexagons, so that projectiles still
// flying over the title screen and the marker the hint points at are never dimmed by it.
std::vector<kind_id> draw_order() {
    return {kind_id::hexagon_particle,
            kind_id::playbutton_bg,
            kind_id::projectile_marker,
            kind_id::projectile_reverse,
            kind_id::projectile_rotator,
            kind_id::projectile_generator_1,
            kind_id::projectile_basic,
            kind_id::evilsphere,
            kind_id::player,
            kind_id::play_button,
            kind_id::hint,
            kind_id::sound_option,
            kind_id::camera};
}

} // namespace gyre
