/*
 * Keeps the sound choice across launches: create loads it and click flips and stores it, both
 * passing it on to the picture frame and the master volume.
 */
#include "director/sound_option.h"
#include "core/world.h"
#include "director/play_button.h"
#include "playfield/camera.h"
#include "settings/keys.h"

namespace gyre {

// Stored values other than exactly 1, such as 0.5 or 2, give 0, so state is always 0 or 1.
int sanitise_sound_state(std::optional<double> stored) {
    return stored && *stored == 1 ? 1 : 0;
}

void sound_option::create(world& w) {
    state = sanitise_sound_state(w.ports().storage.read(settings_section, sound_key));
    frame = state;
    // State 1 means off, hence the inversion: it gives volume 0.
    w.ports().sound.set_master_volume(1 - state);
    cam_dist = 0.718;
    fill = 1;
}

void sound_option::step(world& w) {
    title_place(w, *this, cam_dist);
    if (const camera* cam = w.first<camera>()) tint = flash_tint(cam->slot(slot_projectile), fill);
    fade(fill);
}

void sound_option::click(world& w) {
    state = state == 0 ? 1 : 0;
    frame = state;
    w.ports().sound.set_master_volume(1 - state);
    w.ports().storage.write(settings_section, sound_key, state);
}

void sound_option::fields(field_sink& out) const {
    out.field("state", state);
    out.field("cam_dist", cam_dist);
}

} // namespace gyre
