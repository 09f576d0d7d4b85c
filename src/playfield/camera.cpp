/*
 * Keeps the run's clock and record, and turns the player's position and angles into the view and
 * the score texts. start_clock resets what a run counts, timer adds the seconds, and step compares
 * them with the record. end_step places the view from the player, and draw copies it into the
 * frame with the background step prepared.
 */
#include "playfield/camera.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "playfield/player.h"
#include <string>

namespace gyre {

void camera::create(world& w) {
    // Seeded first, since the palette below is drawn from this generator.
    w.rng().seed(w.ports().seeds.seed());
    // The view fields: the camera point follows the marker from the end of the first step.
    cam_dist = 0.2;
    x = sphere_position.x;
    // The same blend as in end_step, for a marker orbit_radius below the sphere: at cam_dist 0.2
    // the point lies 0.8 of the radius down.
    y = sphere_position.y + orbit_radius * (1 - cam_dist);
    seconds = 0;
    fill = 1;
    keys.cheatmode = 0;
    max_palette = 3;
    current_palette = w.rng().irandom(max_palette);
    palette = make_palette_table();
    record.load(w);
    background = slot(slot_background);
}

void camera::start_clock(world& w) {
    seconds = 0;
    timer0 = steps_per_second;
    beaten_ = false;
    w.run().started(w.step_number());
}

void camera::draw_palette(world& w) {
    current_palette = w.rng().irandom(max_palette);
}

void camera::timer(world&) {
    // Set again on each call, so the clock goes on ticking once every steps_per_second steps.
    timer0 = steps_per_second;
    seconds += 1;
}

void camera::step(world& w) {
    background = flash_tint(slot(slot_background), fill);
    fade(fill);
    // Read before lift, which may raise it; beaten_ then holds back further reports until
    // start_clock clears it.
    const double before = record.best;
    // The first second past the record tells it, with the record the run beat.
    if (record.lift(seconds) && !beaten_) {
        w.run().record_beaten(w.step_number(), before);
        beaten_ = true;
    }
    if (timer0 < 0) record.keep(w);
}

void camera::keys_held(world& w, const input_frame& in) {
    keys.held(w, in, record);
}

void camera::keys_pressed(world&, const input_frame& in) {
    keys.pressed(in);
}

void camera::mouse_held(world& w) {
    // Created only when none exists, so holding the button does not add one each step.
    if (!w.exists(kind_id::mouse)) w.create<mouse>(w.input().pointer.x, w.input().pointer.y);
}

void camera::end_step(world& w) {
    const player* p = w.first<player>();
    // Without a player the view stays where it last stood.
    if (!p) return;
    x = cam_dist * sphere_position.x + (1 - cam_dist) * p->x;
    y = cam_dist * sphere_position.y + (1 - cam_dist) * p->y;
    view_angle = p->angle_offset - 90;
}

void camera::draw(world& w, gyre::frame& f) {
    f.background = background;
    f.view = view_spec{pos(), view_angle, view_width, view_height};
    const player* p = w.first<player>();
    // The background and view are already set, so a field without a player is still shown, just
    // without texts.
    if (!p) return;
    const double upright = p->display_angle - 90;
    // Share 0 is the player and 1 the sphere's centre, so 0.67 lies about two thirds of the way
    // in.
    auto along = [&](double share) {
        return vec2{share * sphere_position.x + (1 - share) * p->x,
                    share * sphere_position.y + (1 - share) * p->y};
    };
    const colour ink = slot(slot_marker);
    f.texts.push_back(
        text_item{font_id::counter, std::to_string(seconds), along(0.67), upright, ink, 1});
    f.texts.push_back(
        text_item{font_id::record, whole_number_text(record.best), along(0.7), upright, ink, 1});
}

void camera::fields(field_sink& out) const {
    out.field("seconds", seconds);
    out.field("hiscore", record.best);
    out.field("cheatmode", keys.cheatmode);
    out.field("current_palette", current_palette);
    out.field("max_palette", max_palette);
    out.field("cam_dist", cam_dist);
    out.field("view_angle", view_angle);
}

} // namespace gyre
