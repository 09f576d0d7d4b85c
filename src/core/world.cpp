#include "core/world.h"
#include "core/numbers.h"
#include <algorithm>
#include <bit>
#include <cmath>

namespace gyre {

world::world(services s, std::function<void(world&)> launch)
    : ports_(s), launch_(std::move(launch)) {}

world::~world() {
    destroy_all();
}

void world::start() {
    destroy_all();
    if (launch_) launch_(*this);
}

void world::admit(entity& e, double x, double y) {
    e.id = next_id_++;
    e.born_step = step_number_;
    if (free_slots_.empty()) {
        e.slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({&e, 0});
    } else {
        e.slot = free_slots_.back();
        free_slots_.pop_back();
        slots_[e.slot].e = &e;
    }
    e.x = x;
    e.y = y;
    order_.push_back(&e);
    by_kind_[index_of(e.kind)].push_back(&e);
    // Only the handlers it has: most kinds have one or two.
    for (unsigned bits = e.handlers; bits != 0; bits &= bits - 1)
        by_handler_[static_cast<std::size_t>(std::countr_zero(bits))].push_back(&e);
    if (e.handlers & on_step) note_stepper(e);
    if (!moves_in_run(e))
        motion_list_.push_back(&e);
    else if (in_step_phase_)
        late_movers_.push_back(&e); // too late for its run in this step
    ++living_[index_of(e.kind)];
    ++created_[index_of(e.kind)];
}

void world::remove(entity& e) {
    if (e.dead) return;
    e.dead = true;
    --living_[index_of(e.kind)];
    any_dead_ = true;
    dead_.push_back(&e);
}

void world::remove_all(kind_id family) {
    each(family, [this](entity& e) { remove(e); });
}

entity* world::first_of(kind_id family) {
    entity* best = nullptr;
    for (std::size_t k = 0; k < kind_count; ++k) {
        if (!kind_is(static_cast<kind_id>(k), family)) continue;
        for (entity* e : by_kind_[k])
            if (!e->dead) {
                if (!best || e->id < best->id) best = e;
                break;
            }
    }
    return best;
}

int world::count(kind_id family) const {
    int n = 0;
    for (std::size_t k = 0; k < kind_count; ++k)
        if (kind_is(static_cast<kind_id>(k), family)) n += living_[k];
    return n;
}

template <class F> void world::phase(std::uint16_t bit, F&& f) {
    // Entities created during the phase join from the next phase on.
    const std::vector<entity*>& list = by_handler_[static_cast<std::size_t>(std::countr_zero(bit))];
    // Only a key can ask the game to end, and then nothing after it runs.
    const bool may_quit = (bit & (on_keys_held | on_keys_pressed)) != 0;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        entity* e = list[i];
        if (!e->dead) f(*e);
        if (may_quit && quit_requested_) return;
    }
}

void world::step(const input_frame& in) {
    ++step_number_;
    input_ = in;
    created_.fill(0);
    frame_.clear();

    phase(on_begin_step, [this](entity& e) { e.begin_step(*this); });
    phase(on_advance, [this](entity& e) { e.advance(*this); });
    run_timers();
    phase(on_keys_held, [this](entity& e) { e.keys_held(*this, input_); });
    phase(on_keys_pressed, [this](entity& e) { e.keys_pressed(*this, input_); });
    if (quit_requested_) return; // Backspace ends the program at once
    if (input_.button) phase(on_mouse_held, [this](entity& e) { e.mouse_held(*this); });
    if (input_.released) {
        const vec2 p = input_.pointer;
        phase(on_click, [this, p](entity& e) {
            if (e.sprite && shape_contains(e.sprite->contact, e.pos(), e.display_angle, e.scale_x,
                                           e.scale_y, p))
                e.click(*this);
        });
    }
    run_steps();
    run_motion();
    run_contacts();
    phase(on_end_step, [this](entity& e) { e.end_step(*this); });
    run_draw();

    if (any_dead_) prune();
    if (restart_requested_ && !quit_requested_) {
        restart_requested_ = false;
        start();
    }
}

void world::note_stepper(entity& e) {
    join_runs(e.kind, by_handler_[step_list].size() - 1);
}

void world::join_runs(kind_id k, std::size_t at) {
    if (!step_list_runs_.empty() && step_list_runs_.back().kind == k)
        step_list_runs_.back().last = at + 1;
    else
        step_list_runs_.push_back({at, at + 1, k});
}

void world::run_steps() {
    // Entities created during the phase join from the next phase on.
    const std::vector<entity*>& list = by_handler_[step_list];
    const std::size_t n = list.size();
    in_step_phase_ = true;
    // By index and by value: a step may create entities, which adds runs or lengthens the last.
    for (std::size_t r = 0; r < step_list_runs_.size() && step_list_runs_[r].first < n; ++r) {
        const kind_run run = step_list_runs_[r];
        const std::size_t last = std::min(run.last, n);
        if (const auto step_all = step_runs_[index_of(run.kind)]) {
            step_all(*this, entity_run(list, run.first, last));
            continue;
        }
        each_index_prefetching<0>(list, run.first, last, [this, &list](std::size_t i) {
            entity* e = list[i];
            if (!e->dead) e->step(*this);
        });
    }
    in_step_phase_ = false;
}

void world::run_timers() {
    const std::uint64_t now = step_number_;
    phase(on_timer, [this, now](entity& e) {
        // A countdown armed while the entity was being created starts with the next step.
        if (e.born_step == now || e.timer0 <= 0) return;
        if (--e.timer0 == 0) {
            e.timer0 = -1;
            e.timer(*this);
        }
    });
}

void world::run_motion() {
    // Motion creates nothing, so the lists stand still. Each entity moves by itself
    // alone, so the order of the two lists makes no difference.
    const auto move = [](entity* e) {
        if (!e->dead) e->move_on();
    };
    each_prefetching<0, 1>(motion_list_, move);
    each_prefetching<0, 1>(late_movers_, move);
    late_movers_.clear();
}

void world::run_contacts() {
    phase(on_contact, [this](entity& e) {
        if (!e.sprite || e.contact_kind == kind_id::count) return;
        const box mine = e.bounds();
        const double cx = (mine.left + mine.right) / 2, cy = (mine.top + mine.bottom) / 2;
        // Half the box, and a hair more so that rounding here never rules out a touch
        // the exact test below would find.
        const double hx = (mine.right - mine.left) / 2 + 1e-6;
        const double hy = (mine.bottom - mine.top) / 2 + 1e-6;
        for (std::size_t k = 0; k < kind_count; ++k) {
            if (!kind_is(static_cast<kind_id>(k), e.contact_kind)) continue;
            const std::vector<entity*>& list = by_kind_[k];
            // Index loop: a contact may create entities of this kind.
            each_index_prefetching<0>(list, 0, list.size(), [&](std::size_t i) {
                if (e.dead) return;
                entity& other = *list[i];
                if (other.dead || !other.sprite) return;
                // Most of the field is far away: a square round the artwork, however it
                // is turned, rules it out before any turned corner is worked out.
                const double r = other.reach();
                if (std::fabs(other.x - cx) > hx + r || std::fabs(other.y - cy) > hy + r) return;
                const box theirs = other.bounds();
                if (theirs.left > mine.right || theirs.right < mine.left ||
                    theirs.top > mine.bottom || theirs.bottom < mine.top)
                    return;
                if (shapes_overlap(e.sprite->contact, e.pos(), e.display_turn(), e.scale_x,
                                   e.scale_y, other.sprite->contact, other.pos(),
                                   other.display_turn(), other.scale_x, other.scale_y))
                    e.contact(*this, other);
            });
            if (e.dead) return;
        }
    });
}

void world::run_draw() {
    std::vector<world_item>& items = frame_.items;
    // Room for every entity's own picture at once, so the loops below never grow the list.
    std::size_t wanted = items.size();
    for (kind_id k : draw_order_) wanted += by_kind_[index_of(k)].size();
    if (items.capacity() < wanted) items.reserve(std::max(wanted, 2 * items.capacity()));
    for (kind_id k : draw_order_) {
        const std::vector<entity*>& list = by_kind_[index_of(k)];
        if (list.empty()) continue;
        // Every entity of a kind has the same handlers.
        if (list.front()->handlers & on_draw) {
            for (entity* e : list)
                if (!e->dead) e->draw(*this, frame_);
            continue;
        }
        // Drawing its own artwork creates nothing, so the list stands still.
        each_prefetching<0, 2>(list, [&items](const entity* e) {
            if (!e->dead && e->sprite) items.push_back(e->picture());
        });
    }
}

void world::destroy_all() {
    for (entity* e : order_) destroy(e);
    order_.clear();
    for (auto& list : by_kind_) list.clear();
    for (auto& list : by_handler_) list.clear();
    motion_list_.clear();
    late_movers_.clear();
    step_list_runs_.clear();
    dead_.clear();
    living_.fill(0);
    any_dead_ = false;
}

} // namespace gyre
