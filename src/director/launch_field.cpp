/*
 * Returns a builder that fills a world with the camera, sphere, player and title entities. It
 * holds only_attack by value, so it can outlive this call and be run again for each restart.
 */
#include "director/launch_field.h"
#include "core/field.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "playfield/player.h"

namespace gyre {

std::function<void(world&)> launch_field_builder(std::optional<int> only_attack) {
    return [only_attack](world& w) {
        // The camera comes first: it seeds the random draws and picks the palette.
        w.create<camera>(0, 0).on_run_end = return_to_title;
        auto& sphere = w.create<evilsphere>(sphere_position.x, sphere_position.y);
        sphere.only_attack = only_attack;
        w.create<player>(sphere_position.x, sphere_position.y + orbit_radius);
        w.create<sound_option>(0, 0);
        w.create<play_button>(0, 0);
        w.create<hint>(0, 0);
    };
}

} // namespace gyre
