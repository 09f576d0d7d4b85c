#include "search/recorder.h"
#include "attacks/catalogue.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/launch_field.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include <algorithm>
#include <variant>

namespace gyre {

void field_recorder::before_step(world& w) {
    due_.clear();
    const evilsphere* sphere = w.first<evilsphere>();
    if (const player* p = w.first<player>()) aim_ = p->angle_offset;
    if (!sphere || !sphere->attack_running) return;
    const attack* a = sphere->current_attack();
    if (!a) return;
    // The attack phase runs the moments whose offset the attack has reached; offsets rise
    // from 0 and the position by one a step, so those are the moments at its position.
    for (const moment& m : a->moments)
        if (m.offset == sphere->attack_position) due_.push_back(&m);
}

void field_recorder::after_step(world& w, hazard_field& out) {
    const int step = ++steps_;
    if (!due_.empty()) {
        // The attack phase comes first in a step, and a ring fires its projectiles in the
        // order of its angles: the straight projectiles made in this step begin with the
        // rings of these moments, one ring after another.
        std::vector<entity*> made;
        const std::vector<entity*>& all = w.entities();
        for (auto it = all.rbegin(); it != all.rend() && (*it)->born_step == w.step_number(); ++it)
            if ((*it)->kind == kind_id::projectile_basic) made.push_back(*it);
        std::reverse(made.begin(), made.end());
        std::size_t next = 0;
        for (const moment* m : due_)
            for (const operation& op : m->ops) {
                const auto* r = std::get_if<ring_emission>(&op);
                if (!r) continue;
                if (r->base != base_angle::marker) {
                    next += r->angles.size();
                    continue;
                }
                out.rings.push_back({step, r->angles, r->speed, std::nullopt});
                for (double angle : r->angles) {
                    if (next >= made.size()) {
                        consistent_ = false;
                        break;
                    }
                    entity& e = *made[next++];
                    if (e.display_angle != -(aim_ + angle)) consistent_ = false;
                    w.remove(e);
                }
            }
    }
    field_step s;
    s.steering_locked = steering_locked(w);
    near_.clear();
    w.each(kind_id::hazard_parent, [this](entity& e) {
        if (!e.sprite) return;
        const hazard_shape h = shape_of(e);
        if (near_orbit(h.distance, h.reach)) near_.push_back(h);
    });
    // Gathered in a vector kept from step to step, then kept at their exact size: a search
    // looking far ahead holds hundreds of steps of them, and the room a growing vector leaves
    // spare would be a third of its memory.
    s.hazards.assign(near_.begin(), near_.end());
    s.finish();
    out.steps.push_back(std::move(s));
}

hazard_field attack_field(const attack& a, bool* consistent, int* most_alive) {
    silent_sound silence;
    no_storage nothing;
    fixed_seed seed(0);
    world w(services{silence, nothing, seed}, launch_field_builder());
    w.start();
    // A field with no play button, a director that stays quiet and a marker that nothing
    // ends the run of: the attack's own hazards, and only they, fly as in any run.
    w.remove_all(kind_id::play_button);
    evilsphere& sphere = *w.first<evilsphere>();
    sphere.can_attack = 1 << 30;
    w.first<camera>()->keys.cheatmode = 1;
    w.step(input_frame{});
    sphere.start_attack(a);
    const int last_offset = a.moments.empty() ? 0 : a.moments.back().offset;

    hazard_field f;
    field_recorder rec;
    for (int k = 0; k < attack_field_limit; ++k) {
        rec.before_step(w);
        w.step(input_frame{});
        rec.after_step(w, f);
        if (most_alive) {
            int alive = 0;
            w.each(kind_id::hazard_parent, [&alive](entity&) { ++alive; });
            *most_alive = std::max(*most_alive, alive);
        }
        if (sphere.attack_position > last_offset && !w.exists(kind_id::hazard_parent)) break;
    }
    if (consistent) *consistent = rec.consistent();
    // The last steps with nothing near the orbit ask nothing of the marker.
    while (!f.steps.empty() && f.steps.back().hazards.empty() &&
           (f.rings.empty() || f.rings.back().fire_step < f.length()))
        f.steps.pop_back();
    return f;
}

} // namespace gyre
