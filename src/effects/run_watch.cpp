#include "effects/run_watch.h"
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// The swell a cue gives the sphere, 0 for a cue that gives none.
double swell_of(const std::string& cue) {
    const sound_row* r = sound_row_of(cue);
    if (!r) return 0;
    switch (r->swell) {
    case sound_swell::beat:
        return run_watch::beat_pulse;
    case sound_swell::stab:
        return run_watch::stab_pulse;
    case sound_swell::none:
        break;
    }
    return 0;
}

// The hazards the marker touches, by the world's own contact test: in the step of a hit,
// what hit it. Nothing moves between the contacts and the end of the step.
void what_touches(world& w, const player& p, std::vector<world_item>& out) {
    if (!p.sprite) return;
    const turn mine = turn_of(p.display_angle);
    w.each(kind_id::hazard_parent, [&](entity& e) {
        if (!e.sprite) return;
        const double r = e.reach() + p.reach();
        if (std::fabs(e.x - p.x) > r || std::fabs(e.y - p.y) > r) return;
        if (shapes_overlap(p.sprite->contact, p.pos(), mine, p.scale_x, p.scale_y,
                           e.sprite->contact, e.pos(), turn_of(e.display_angle), e.scale_x,
                           e.scale_y))
            out.push_back(world_item{e.sprite, e.frame, e.pos(), e.display_angle, e.scale_x,
                                     e.scale_y, e.tint, e.alpha, picture_id(e.id)});
    });
}

} // namespace

void run_watch::observe(world& w, const recording_sound& cues) {
    step = w.step_number();
    const camera* cam = w.first<camera>();
    if (!cam) return;
    if (cam->id != camera_id) {
        // Launch or restart: the field is new, and so is everything seen of it.
        *this = run_watch{};
        step = w.step_number();
        camera_id = cam->id;
    }
    const bool running = w.run().on();
    run_started = running && !clock_running;
    clock_running = running;
    if (run_started) {
        // The record as it stood when the clock started, before the run could lift it.
        record_before = cam->record.best;
    }
    if (w.run().ended_by(run_end::hit)) {
        hit = true;
        hit_step = step;
        hit_by.clear();
        if (const player* p = w.first<player>()) {
            hit_at = p->pos();
            what_touches(w, *p, hit_by);
        }
        run_seconds = cam->seconds;
        // The sphere is back in phase 0 already; the phase seen last is where the run got to.
        run_phase = phase;
        new_record = cam->seconds > record_before;
    }
    if (const evilsphere* s = w.first<evilsphere>()) {
        if (s->phase > phase && phase >= 1) {
            notice_phase = s->phase;
            notice_step = step;
        }
        phase = s->phase;
    }
    for (std::size_t i = 0; i < cues.step_count(); ++i) {
        const double strength = swell_of(cues.step_name(i));
        // A stronger beat takes over a fading one; a weaker one does not cut a stab short.
        if (strength > 0 && strength >= swell()) {
            pulse = strength;
            pulse_step = step;
        }
    }
}

double run_watch::swell() const {
    if (pulse <= 0 || step < pulse_step) return 0;
    const double t = static_cast<double>(step - pulse_step) / pulse_steps;
    if (t >= 1) return 0;
    return pulse * (1 - t) * (1 - t);
}

} // namespace gyre
