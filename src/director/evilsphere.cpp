/*
 * Paces the attacks and plays them. The step method counts a cooldown down, starts the next attack
 * when it runs out, and raises the phase from the camera's seconds; advance then plays the started
 * attack's moments against a position counted in steps. The two meet in start_attack, which resets
 * the slot that advance reads.
 */
#include "director/evilsphere.h"
#include "attacks/catalogue.h"
#include "attacks/runtime.h"
#include "core/world.h"
#include "director/director.h"
#include "playfield/camera.h"
#include "playfield/hexagon.h"

namespace gyre {

void evilsphere::create(world& w) {
    scatter_hexagons(w);
}

void evilsphere::start_attack(int k) {
    attack_index = k;
    attack_position = 0;
    attack_running = true;
    // Goes back to 0 together with the position; a leftover index would make the new attack skip
    // its first moments.
    next_moment_ = 0;
}

void evilsphere::start_by_name(std::string_view name) {
    // Every name of the director's tables is in the catalogue; the tests hold it so.
    if (const attack* a = attack_by_name(name)) start_attack(a->number);
}

const attack* evilsphere::current_attack() const {
    return attack_by_number(attack_index);
}

// Moments run in table order, and one that is not yet due holds back those behind it. With offsets
// 0, 0 and 5, the first call runs two moments and the sixth runs the third. The position keeps
// counting after the last moment.
void evilsphere::advance(world& w) {
    if (!attack_running) return;
    if (const attack* a = current_attack()) {
        // A moment may start another attack only through the director, never
        // from inside a table, so the attack cannot change under this loop.
        while (next_moment_ < a->moments.size() &&
               attack_position >= a->moments[next_moment_].offset)
            run_moment(w, *this, a->moments[next_moment_++]);
    }
    attack_position += 1;
}

void evilsphere::step(world& w) {
    const camera* cam = w.first<camera>();
    if (cam) tint = flash_tint(cam->slot(slot_sphere), fill);
    fade(fill);

    // Counted down before the test, so a cooldown of 20 starts an attack on the 20th step.
    can_attack -= 1;
    if (can_attack < 1) {
        if (phase == 0) {
            start_by_name(title_heartbeat);
            can_attack = menu_cooldown;
        } else {
            if (only_attack)
                start_attack(*only_attack);
            else
                start_by_name(choose_attack(w.rng(), phase));
            can_attack = run_cooldown;
            // Reported for a run's attacks but not for the title heartbeat.
            if (const attack* a = current_attack())
                w.run().attack_started(w.step_number(), a->name);
        }
    }

    const int seconds = cam ? cam->seconds : 0;
    const int phase_before = phase;
    // The tests stand in rising order, so 40 seconds in phase 1 climbs to 4 within one step and is
    // reported once, as 4. Phase 0 matches none of them, so the title screen never climbs.
    if (seconds > 3 && phase == 1) phase = 2;
    if (seconds > 14 && phase == 2) phase = 3;
    if (seconds > 33 && phase == 3) phase = 4;
    if (phase != phase_before) w.run().phase_rose(w.step_number(), phase);
}

void evilsphere::fields(field_sink& out) const {
    out.field("phase", phase);
    out.field("can_attack", can_attack);
    out.field("attack_index", attack_index);
    out.field("attack_position", attack_position);
    out.field("attack_running", attack_running ? 1 : 0);
    out.field("offset", offset);
    out.field("modifier", modifier);
    out.field("shoot_speed", shoot_speed);
    out.field("shoot", static_cast<double>(shoot));
    out.field("off_mod", off_mod);
}

} // namespace gyre
