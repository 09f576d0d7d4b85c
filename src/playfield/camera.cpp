#include "playfield/camera.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "playfield/player.h"
#include "settings/keys.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace gyre {

double sanitise_record(std::optional<double> stored) {
    // <= rather than <: a stored -0 would otherwise show as "-0".
    if (!stored || !std::isfinite(*stored) || *stored <= 0) return 0;
    return *stored;
}

std::string whole_number_text(double v) {
    // Room for every digit of the largest finite double, so a huge record is never cut short.
    char buf[320];
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(v));
    return buf;
}

void camera::create(world& w) {
    w.rng().seed(w.ports().seeds.seed());
    // The view fields: the camera point follows the marker from the end of the first step.
    cam_dist = 0.2;
    x = sphere_position.x;
    y = sphere_position.y + orbit_radius * (1 - cam_dist);
    seconds = 0;
    fill = 1;
    cheatmode = 0;
    max_palette = 3;
    current_palette = w.rng().irandom(max_palette);
    palette = make_palette_table();
    hiscore = sanitise_record(w.ports().storage.read(settings_section, hiscore_key));
    background = slot(slot_background);
}

void camera::start_clock() {
    seconds = 0;
    timer0 = steps_per_second;
}

void camera::draw_palette(world& w) {
    current_palette = w.rng().irandom(max_palette);
}

void camera::timer(world&) {
    timer0 = steps_per_second;
    seconds += 1;
}

namespace {

// Writes the record if it beats the stored one, read afresh: another copy of the game may
// have raised it.
void save_record(world& w, double hiscore) {
    const double stored = sanitise_record(w.ports().storage.read(settings_section, hiscore_key));
    if (gt(hiscore, stored)) w.ports().storage.write(settings_section, hiscore_key, hiscore);
}

} // namespace

void keep_record(world& w) {
    if (const camera* cam = w.first<camera>()) save_record(w, cam->hiscore);
}

void camera::step(world& w) {
    background = flash_tint(slot(slot_background), fill);
    fade(fill);
    if (gt(seconds, hiscore)) hiscore = seconds;
    if (timer0 < 0) save_record(w, hiscore);
}

void camera::keys_held(world& w, const input_frame& in) {
    const bool restart = in.is_held(key::r), quit = in.is_held(key::backspace);
    // A run left by R or Backspace keeps the record it set, as a run that ends at a hit does.
    if ((restart || quit) && timer0 >= 0) save_record(w, hiscore);
    if (restart) w.request_restart();
    if (quit) w.request_quit();
}

void camera::keys_pressed(world&, const input_frame& in) {
    if (in.is_pressed(key::c)) cheatmode = cheatmode == 0 ? 1 : 0;
}

void camera::mouse_held(world& w) {
    if (!w.exists(kind_id::mouse)) w.create<mouse>(w.input().pointer.x, w.input().pointer.y);
}

void camera::end_step(world& w) {
    const player* p = w.first<player>();
    if (!p) return;
    x = cam_dist * sphere_position.x + (1 - cam_dist) * p->x;
    y = cam_dist * sphere_position.y + (1 - cam_dist) * p->y;
    view_angle = p->angle_offset - 90;
}

void camera::draw(world& w, gyre::frame& f) {
    f.background = background;
    f.view = view_spec{pos(), view_angle, view_width, view_height};
    const player* p = w.first<player>();
    if (!p) return;
    const double upright = p->display_angle - 90;
    auto along = [&](double share) {
        return vec2{share * sphere_position.x + (1 - share) * p->x,
                    share * sphere_position.y + (1 - share) * p->y};
    };
    const colour ink = slot(slot_marker);
    f.texts.push_back(
        text_item{font_id::counter, std::to_string(seconds), along(0.67), upright, ink, 1});
    f.texts.push_back(
        text_item{font_id::record, whole_number_text(hiscore), along(0.7), upright, ink, 1});
}

void camera::fields(field_sink& out) const {
    out.field("seconds", seconds);
    out.field("hiscore", hiscore);
    out.field("cheatmode", cheatmode);
    out.field("current_palette", current_palette);
    out.field("max_palette", max_palette);
    out.field("cam_dist", cam_dist);
    out.field("view_angle", view_angle);
}

} // namespace gyre
