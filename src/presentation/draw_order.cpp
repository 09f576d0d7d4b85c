#include "presentation/draw_order.h"

namespace gyre {

std::vector<kind_id> draw_order() {
    return {kind_id::hexagon_particle,
            kind_id::projectile_marker,
            kind_id::projectile_reverse,
            kind_id::projectile_rotator,
            kind_id::projectile_generator_1,
            kind_id::projectile_basic,
            kind_id::evilsphere,
            kind_id::player,
            kind_id::playbutton_bg,
            kind_id::play_button,
            kind_id::hint,
            kind_id::sound_option,
            kind_id::camera};
}

} // namespace gyre
