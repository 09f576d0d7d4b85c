/*
 * Moves the game between title screen and run. A click clears the field, starts the camera's clock
 * and puts the sphere in phase 1; return_to_title undoes this and creates a fresh button and hint.
 * The title entities place themselves anew each step from the player's position, so they follow it
 * as it moves.
 */
#include "director/play_button.h"
#include "core/field.h"
#include "core/numbers.h"
#include "core/world.h"
#include "director/director.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "presentation/sprites.h"

namespace gyre {

// A weighted mean of sphere and player: with cam_dist 0.22, a sphere at x 100 and a player at x
// 200 give 178. Without a player the entity keeps its last place.
void title_place(world& w, entity& e, double cam_dist) {
    const player* p = w.first<player>();
    if (!p) return;
    e.display_angle = p->display_angle - 90;
    e.x = cam_dist * sphere_position.x + (1 - cam_dist) * p->x;
    e.y = cam_dist * sphere_position.y + (1 - cam_dist) * p->y;
}

namespace {
void tint_title(world& w, entity& e) {
    if (const camera* cam = w.first<camera>())
        e.tint = flash_tint(cam->slot(slot_projectile), e.fill);
    fade(e.fill);
}
} // namespace

void return_to_title(world& w) {
    evilsphere* sphere = w.first<evilsphere>();
    if (sphere) sphere->phase = 0;
    w.create<play_button>(0, 0);
    w.create<hint>(0, 0);
    if (sphere) {
        // The loop below keeps the remainder instead of setting a full cooldown: with a
        // menu_cooldown of 100, 250 left becomes 50, and exactly 100 stays.
        sphere->stop_attack();
        // So the heartbeat resumes within one title cooldown.
        while (sphere->can_attack > menu_cooldown) sphere->can_attack -= menu_cooldown;
    }
}

void play_button::create(world& w) {
    state = 0;
    cam_dist = 0.22;
    fill = 1;
    w.create<playbutton_bg>(0, 0);
}

void play_button::step(world& w) {
    title_place(w, *this, cam_dist);
    tint_title(w, *this);
    if (state == 1) {
        // From an alpha of 1 the fade lasts about 50 steps, during which the button still takes
        // clicks.
        alpha -= 0.02;
        if (lt(alpha, 0)) w.remove(*this);
    }
}

void play_button::keys_pressed(world& w, const input_frame& in) {
    // The start key does what a click on the button does, at any moment a click could.
    if (in.is_pressed(key::start)) click(w);
}

// The field is cleared before the state is looked at, so a click during the fade clears it too.
// The sphere's cooldown is left alone: the run's first draw comes once the steps left from the
// title are spent.
void play_button::click(world& w) {
    w.remove_all(kind_id::hazard_parent);
    w.remove_all(kind_id::projectile_marker);
    camera* cam = w.first<camera>();
    if (state == 0) {
        state = 1;
        if (cam) cam->start_clock(w);
        if (evilsphere* s = w.first<evilsphere>()) s->phase = 1;
    } else if (cam) {
        // A second click while the button fades clears the count again, not the clock.
        cam->seconds = 0;
    }
}

void play_button::draw(world& w, gyre::frame& f) {
    draw_self(f);
    const player* p = w.first<player>();
    const camera* cam = w.first<camera>();
    if (!p || !cam) return;
    // Weighted 0.45 toward the sphere against the button's 0.22, so the artwork stands on the same
    // line but nearer the sphere. It shares the button's alpha and fades with it.
    const vec2 at{0.45 * sphere_position.x + 0.55 * p->x, 0.45 * sphere_position.y + 0.55 * p->y};
    f.items.push_back(world_item{&title_art, 0, at, p->display_angle - 90, 1, 1,
                                 cam->slot(slot_sphere), alpha, picture_id(id, 1)});
}

void play_button::fields(field_sink& out) const {
    out.field("state", state);
    out.field("cam_dist", cam_dist);
}

void playbutton_bg::step(world& w) {
    const play_button* b = w.first<play_button>();
    // The button removes itself when its fade ends; the backdrop finds it gone and follows.
    if (!b) {
        w.remove(*this);
        return;
    }
    alpha = b->alpha;
    x = b->x;
    y = b->y;
}

void hint::create(world&) {
    cam_dist = 0;
    fill = 1;
}

void hint::step(world& w) {
    title_place(w, *this, cam_dist);
    tint_title(w, *this);
    // Tested every step, so a hint created when the record is already above 15 goes on its first
    // step.
    if (const camera* cam = w.first<camera>(); cam && gt(cam->record.best, 15)) w.remove(*this);
}

} // namespace gyre
