#include "core/world.h"
#include "core/numbers.h"
#include <algorithm>
#include <bit>
#include <cmath>

namespace gyre {

namespace {

// Where the list of the entities with a handler stands among the handler lists.
std::size_t index_of_handler(std::uint16_t bit) {
    return static_cast<std::size_t>(std::countr_zero(bit));
}

} // namespace

world::world(services s, std::function<void(world&)> launch)
    : ports_(s), launch_(std::move(launch)) {}

world::world(services s, std::function<void(world&)> launch, const world& other)
    : ports_(s), launch_(std::move(launch)), steppers_before_step_(other.steppers_before_step_),
      step_runs_(other.step_runs_), copiers_(other.copiers_), living_(other.living_),
      created_(other.created_), slots_(other.slots_), free_slots_(other.free_slots_),
      frame_(other.frame_), input_(other.input_), rng_(other.rng_), next_id_(other.next_id_),
      step_number_(other.step_number_), any_dead_(other.any_dead_),
      restart_requested_(other.restart_requested_), quit_requested_(other.quit_requested_),
      run_(other.run_) {
    // Every entity into a slot of the same number, so handles and every list keep their
    // places; the lists then name the copies in the same order.
    for (slot_entry& s : slots_) s.e = nullptr;
    for (const entity* e : other.order_) slots_[e->slot].e = copiers_[index_of(e->kind)](*this, *e);
    const auto copies = [this](const std::vector<entity*>& from, std::vector<entity*>& to) {
        to.reserve(from.size());
        for (const entity* e : from) to.push_back(slots_[e->slot].e);
    };
    copies(other.order_, order_);
    for (std::size_t k = 0; k < kind_count; ++k) copies(other.by_kind_[k], by_kind_[k]);
    for (std::size_t h = 0; h < handler_count; ++h) copies(other.by_handler_[h], by_handler_[h]);
}

world::~world() {
    destroy_all();
}

void world::start() {
    destroy_all();
    run_.relaunch();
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
    ++living_[index_of(e.kind)];
    ++created_[index_of(e.kind)];
}

void world::remove(entity& e) {
    if (e.dead) return;
    e.dead = true;
    --living_[index_of(e.kind)];
    any_dead_ = true;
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
    const std::vector<entity*>& list = by_handler_[index_of_handler(bit)];
    // Only a key can ask the game to end, and then nothing after it runs.
    const bool may_quit = (bit & (on_keys_held | on_keys_pressed)) != 0;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        ask_ahead(list, i);
        entity* e = list[i];
        if (!e->dead) f(*e);
        if (may_quit && quit_requested_) return;
    }
}

void world::step(const input_frame& in) {
    ++step_number_;
    input_ = in;
    created_.fill(0);
    run_.next_step();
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

void world::run_steps() {
    // Entities created during the phase join from the next phase on.
    const std::vector<entity*>& list = by_handler_[index_of_handler(on_step)];
    const std::size_t n = list.size();
    steppers_before_step_ = n;
    for (std::size_t i = 0; i < n;) {
        if (const auto step_run = step_runs_[index_of(list[i]->kind)]) {
            const entity_run run(list, i, n);
            step_run(*this, run);
            i = run.end();
        } else {
            ask_ahead(list, i);
            if (!list[i]->dead) list[i]->step(*this);
            ++i;
        }
    }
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
    // Motion creates nothing, so the lists stand still. Each entity moves by itself alone,
    // so the order makes no difference.
    const std::vector<entity*>& movers = by_handler_[index_of_handler(on_motion)];
    for (std::size_t i = 0; i < movers.size(); ++i) {
        ask_ahead(movers, i);
        if (!movers[i]->dead) movers[i]->move_on();
    }
    // Those that move in their step run but were made during the step phase, too late for it.
    const std::vector<entity*>& steppers = by_handler_[index_of_handler(on_step)];
    for (std::size_t i = steppers_before_step_; i < steppers.size(); ++i)
        if (!(steppers[i]->handlers & on_motion) && !steppers[i]->dead) steppers[i]->move_on();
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
            // Index loop: a contact may create entities of this kind, which join the
            // next sweep.
            for (std::size_t i = 0, n = list.size(); i < n && !e.dead; ++i) {
                ask_ahead(list, i);
                entity& other = *list[i];
                if (other.dead || !other.sprite) continue;
                // Most of the field is far away: a square round the artwork, however it
                // is turned, rules it out before any turned corner is worked out.
                const double r = other.reach();
                if (std::fabs(other.x - cx) > hx + r || std::fabs(other.y - cy) > hy + r) continue;
                const box theirs = other.bounds();
                if (theirs.left > mine.right || theirs.right < mine.left ||
                    theirs.top > mine.bottom || theirs.bottom < mine.top)
                    continue;
                if (shapes_overlap(e.sprite->contact, e.pos(), e.display_turn(), e.scale_x,
                                   e.scale_y, other.sprite->contact, other.pos(),
                                   other.display_turn(), other.scale_x, other.scale_y))
                    e.contact(*this, other);
            }
            if (e.dead) return;
        }
    });
}

void world::run_draw() {
    for (kind_id k : draw_order) {
        const std::vector<entity*>& list = by_kind_[index_of(k)];
        for (std::size_t i = 0; i < list.size(); ++i) {
            ask_ahead(list, i);
            entity* e = list[i];
            if (e->dead) continue;
            if (e->handlers & on_draw)
                e->draw(*this, frame_);
            else
                e->draw_self(frame_);
        }
    }
}

void world::prune() {
    auto dead = [](const entity* e) { return e->dead; };
    for (auto& list : by_kind_) std::erase_if(list, dead);
    for (auto& list : by_handler_) std::erase_if(list, dead);
    std::size_t kept = 0;
    for (entity* e : order_) {
        if (e->dead)
            destroy(e);
        else
            order_[kept++] = e;
    }
    order_.resize(kept);
    any_dead_ = false;
}

void world::destroy(entity* e) {
    slot_entry& s = slots_[e->slot];
    s.e = nullptr;
    ++s.generation;
    free_slots_.push_back(e->slot);
    const kind_id k = e->kind;
    e->~entity();
    pools_[index_of(k)].deallocate(e);
}

void world::destroy_all() {
    for (entity* e : order_) destroy(e);
    order_.clear();
    for (auto& list : by_kind_) list.clear();
    for (auto& list : by_handler_) list.clear();
    living_.fill(0);
    any_dead_ = false;
}

} // namespace gyre
