#include "playfield/run_end.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "presentation/palette.h"

namespace gyre {

void end_run(world& w) {
    camera* cam = w.first<camera>();
    if ((cam && cam->keys.cheatmode != 0) || w.exists(kind_id::play_button)) return;
    // Before the flash: the new play button flashes with the rest.
    if (cam && cam->on_run_end) cam->on_run_end(w);
    if (cam) cam->timer0 = -1;
    w.run().ended(w.step_number(), run_end::hit);

    // The death flash: everything that fades from white into the new palette.
    if (cam) cam->fill = death_flash;
    for (kind_id k : {kind_id::player, kind_id::hexagon_particle, kind_id::projectile_basic,
                      kind_id::play_button, kind_id::evilsphere})
        w.each(k, [](entity& e) { e.fill = death_flash; });

    if (cam) cam->draw_palette(w);
}

} // namespace gyre
