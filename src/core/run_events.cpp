/*
 * Each recorder stamps an event with its step, fills the field its type uses, if any, and appends
 * it, so the list keeps call order until next_step() empties it.
 */
#include "core/run_events.h"

namespace gyre {

bool run_log::ended_by(run_end how) const {
    // The type is tested too, because `how` defaults to hit in events of every type.
    for (const run_event& e : events_)
        if (e.what == run_event::type::run_ended && e.how == how) return true;
    return false;
}

namespace {

run_event event_of(run_event::type what, std::uint64_t step) {
    run_event e;
    e.what = what;
    e.step = step;
    return e;
}

} // namespace

void run_log::started(std::uint64_t step) {
    on_ = true;
    events_.push_back(event_of(run_event::type::run_started, step));
}

void run_log::ended(std::uint64_t step, run_end how) {
    // The first end wins: ended(5, hit) then ended(5, quit) logs only the hit, as on_ is already
    // false.
    if (!on_) return;
    on_ = false;
    run_event e = event_of(run_event::type::run_ended, step);
    e.how = how;
    events_.push_back(std::move(e));
}

void run_log::phase_rose(std::uint64_t step, int phase) {
    run_event e = event_of(run_event::type::phase_rose, step);
    e.phase = phase;
    events_.push_back(std::move(e));
}

void run_log::attack_started(std::uint64_t step, std::string_view name) {
    run_event e = event_of(run_event::type::attack_started, step);
    e.attack = name;
    events_.push_back(std::move(e));
}

void run_log::record_beaten(std::uint64_t step, double record) {
    run_event e = event_of(run_event::type::record_beaten, step);
    e.record = record;
    events_.push_back(std::move(e));
}

} // namespace gyre
