#include "director/evilsphere.h"
#include "attacks/runtime.h"
#include "core/world.h"
#include "director/director.h"
#include "playfield/camera.h"
#include "playfield/hexagon.h"

namespace gyre {

void evilsphere::create(world& w) {
    scatter_hexagons(w);
}

void evilsphere::use_pack(std::shared_ptr<const pack> p) {
    pack_ = std::move(p);
    attack_ = nullptr;
    attack_running = false;
    only_attack = nullptr;
    next_moment_ = 0;
}

void evilsphere::start_attack(const attack& a) {
    attack_ = &a;
    attack_position = 0;
    attack_running = true;
    next_moment_ = 0;
}

bool evilsphere::start_by_name(std::string_view name) {
    const attack* a = pack_->by_name(name);
    if (a) start_attack(*a);
    return a != nullptr;
}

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

    can_attack -= 1;
    if (can_attack < 1) {
        const pack_director& d = pack_->director;
        if (phase == 0) {
            start_attack(*d.heartbeat);
            can_attack = d.title_cooldown;
        } else {
            start_attack(only_attack ? *only_attack : *choose_attack(w.rng(), d, phase));
            can_attack = d.cooldown;
            if (const attack* a = current_attack())
                w.run().attack_started(w.step_number(), a->name);
        }
    }

    const int phase_before = phase;
    phase = phase_after(pack_->director, phase, cam ? cam->seconds : 0);
    if (phase != phase_before) w.run().phase_rose(w.step_number(), phase);
}

void evilsphere::fields(field_sink& out) const {
    out.field("phase", phase);
    out.field("can_attack", can_attack);
    out.field("attack_index", attack_ ? attack_->number : -1);
    out.field("attack_position", attack_position);
    out.field("attack_running", attack_running ? 1 : 0);
    out.field("offset", offset);
    out.field("modifier", modifier);
    out.field("shoot_speed", shoot_speed);
    out.field("shoot", static_cast<double>(shoot));
    out.field("off_mod", off_mod);
}

} // namespace gyre
