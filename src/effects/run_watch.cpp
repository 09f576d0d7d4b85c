#include "effects/run_watch.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include <algorithm>

namespace gyre {

namespace {

// The swell a cue gives the sphere, 0 for a cue that gives none.
double swell_of(const std::string& cue) {
    if (cue == "kick" || cue == "muffled_bass_1") return run_watch::beat_pulse;
    if (cue == "drop_stab_1" || cue == "drop_stab_2") return run_watch::stab_pulse;
    return 0;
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
    const bool running = cam->timer0 >= 0;
    run_started = running && !clock_running;
    clock_running = running;
    if (run_started) {
        // The record as it stood when the clock started, before the run could lift it.
        record_before = cam->hiscore;
    }
    // Only the hit that ends a run sets the camera's own flash to full white, and it does so
    // after the camera's step has faded it: at the end of that step it is exactly 0.
    if (cam->fill == 0) {
        hit = true;
        hit_step = step;
        if (const player* p = w.first<player>()) hit_at = p->pos();
        run_seconds = cam->seconds;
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
