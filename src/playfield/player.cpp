/*
 * Moves the marker round its orbit. The arrow keys and the drag entity change only angle_offset,
 * and step turns that angle into a place and a facing. Both ways of steering stop while a play
 * button stands, and a contact hands over to end_run.
 */
#include "playfield/player.h"
#include "core/field.h"
#include "core/world.h"
#include "playfield/camera.h"
#include "playfield/run_end.h"

namespace gyre {

bool steering_locked(const world& w) {
    return w.exists(kind_id::play_button);
}

void player::create(world&) {
    contact_kind = kind_id::hazard_parent;
}

void player::step(world& w) {
    const vec2 centre = sphere_position;
    place(polar(centre, central_distance, angle_offset));
    display_angle = wrap360(180.0 - angle_offset);
    if (const camera* cam = w.first<camera>()) tint = flash_tint(cam->slot(slot_marker), fill);
    fade(fill);
}

void player::keys_held(world& w, const input_frame& in) {
    if (steering_locked(w)) return;
    // Right turns counter-clockwise on the field, which the turning view shows as a move right.
    if (in.is_held(key::right)) angle_offset -= 1;
    if (in.is_held(key::left)) angle_offset += 1;
}

void player::contact(world& w, entity&) {
    end_run(w);
}

void player::fields(field_sink& out) const {
    out.field("angle_offset", angle_offset);
    out.field("central_distance", central_distance);
}

void mouse::begin_step(world& w) {
    const input_frame& in = w.input();
    place(in.pointer);
    if (!in.button) w.remove(*this); // gone after this handler; the turn below still happens
    if (steering_locked(w)) return;
    player* p = w.first<player>();
    if (!p) return;
    const vec2 centre = sphere_position;
    const double d = angle_difference(heading(centre, pos()), heading(centre, p->pos()));
    // Closes a tenth of the angle to the pointer each step: 50 degrees apart moves the marker 5,
    // then 4.5 if the pointer stays, so it slows as it arrives.
    p->angle_offset -= d / 10;
}

} // namespace gyre
