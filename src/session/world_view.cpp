#include "session/world_view.h"
#include "core/world.h"
#include "playfield/camera.h"

namespace gyre {

void world_view::present(world& w, const recording_sound& cues, const game_options& o) {
    const frame& picture = w.picture();
    if (const camera* cam = w.first<camera>())
        guard_.observe(picture, cam->palette[static_cast<std::size_t>(cam->current_palette)]);
    // The flashes are toned down before the presentation pass, so what it draws from them
    // (the hexagons brightening on a beat) is toned down with them.
    if (o.on(option::reduced_flashing)) {
        toned_ = picture;
        guard_.apply(toned_);
        shown_.present(w, cues, toned_);
    } else {
        shown_.present(w, cues);
    }
}

void world_view::compose(const game_options& o, bool with_record) {
    const bool fixed = o.on(option::fixed_view);
    composed_ = fixed || !with_record;
    if (!composed_) return;
    scene_ = shown_.picture();
    shown_.compose(scene_, fixed ? hud_view::fixed : hud_view::turning, with_record);
}

} // namespace gyre
