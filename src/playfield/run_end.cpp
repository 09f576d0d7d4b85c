#include "playfield/run_end.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "presentation/palette.h"
#include "title/play_button.h"

namespace gyre {

void end_run(world& w) {
    camera* cam = w.first<camera>();
    if ((cam && cam->cheatmode != 0) || w.exists(kind_id::play_button)) return;
    evilsphere* sphere = w.first<evilsphere>();
    if (sphere) sphere->phase = 0;
    w.create<play_button>(0, 0);
    w.create<hint>(0, 0);
    if (sphere) sphere->stop_attack();
    if (cam) cam->timer0 = -1;

    // The death flash: everything that fades from white into the new palette.
    if (cam) cam->fill = death_flash;
    for (kind_id k : {kind_id::player, kind_id::hexagon_particle, kind_id::projectile_basic,
                      kind_id::play_button, kind_id::evilsphere})
        w.each(k, [](entity& e) { e.fill = death_flash; });

    if (cam) cam->draw_palette(w);
    if (sphere)
        while (sphere->can_attack > 100) sphere->can_attack -= 100;
}

} // namespace gyre
