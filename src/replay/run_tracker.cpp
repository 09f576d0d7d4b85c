#include "replay/run_tracker.h"
#include "attacks/catalogue.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include <algorithm>

namespace gyre {

namespace {

bool clock_runs(const world& w) {
    return w.run().on();
}

} // namespace

void run_tracker::world_began(world& w) {
    const camera* cam = w.first<camera>();
    running_ = clock_runs(w);
    camera_ = cam ? cam->id : 0;
    run_ = run_facts{};
}

void run_tracker::take_in(world& w) {
    if (const camera* cam = w.first<camera>()) run_.invulnerable |= cam->keys.cheatmode != 0;
    if (const evilsphere* s = w.first<evilsphere>()) {
        run_.phase = std::max(run_.phase, s->phase);
        // The hit stops the attack but leaves it in the slot; the title's heartbeat is no
        // attack of the run.
        if (const attack* a = s->current_attack())
            run_.attack = a->name == title_heartbeat ? std::string() : std::string(a->name);
    }
}

std::optional<run_facts> run_tracker::after_step(world& w) {
    const camera* cam = w.first<camera>();
    if ((cam ? cam->id : 0) != camera_) {
        // A restart built the world anew: the run it interrupted ended nothing.
        world_began(w);
        return std::nullopt;
    }
    const bool runs = clock_runs(w);
    const std::uint64_t step = w.step_number();
    if (!running_ && runs) {
        running_ = true;
        run_ = run_facts{};
        run_.first_step = step;
        run_.record_before = cam->record.best;
        take_in(w);
        return std::nullopt;
    }
    if (!running_) return std::nullopt;
    if (runs) {
        take_in(w);
        return std::nullopt;
    }
    running_ = false;
    run_.last_step = step;
    run_.score = cam ? cam->seconds : 0;
    take_in(w);
    return run_;
}

} // namespace gyre
