// Storage is reclaimed after the step: the lists are closed up around the entities
// removed in it, and their blocks go back to their pools.
#include "core/world.h"
#include <algorithm>
#include <cassert>

namespace gyre {

namespace {

// Few enough dead for each to be looked for: a list of n holds no more than n / this many.
constexpr std::size_t looked_for_share = 16;

// Every list is in creation order, which is the order of the ids.
bool created_before(const entity* e, std::uint64_t id) {
    return e->id < id;
}

// Closes `list` up around those of `dead` (in creation order) that `holds` says it has.
// Each is found by halving on the ids, and the entries between them move down as they
// stand, so the living are not visited one by one. Where the dead stood goes to `where`,
// in rising order, when it is given.
template <class Holds>
void close_up(std::vector<entity*>& list, const std::vector<entity*>& dead, Holds holds,
              std::vector<std::size_t>* where = nullptr) {
    auto from = list.begin(), to = list.begin();
    for (entity* d : dead) {
        if (!holds(*d)) continue;
        const auto at = std::lower_bound(from, list.end(), d->id, created_before);
        assert(at != list.end() && *at == d);
        if (where) where->push_back(static_cast<std::size_t>(at - list.begin()));
        to = to == from ? at : std::copy(from, at, to);
        from = at + 1;
    }
    to = to == from ? list.end() : std::copy(from, list.end(), to);
    list.erase(to, list.end());
}

} // namespace

void world::prune() {
    if (dead_.size() * looked_for_share <= order_.size())
        prune_around_dead();
    else
        prune_by_walking();
    dead_.clear();
    any_dead_ = false;
}

void world::prune_around_dead() {
    std::sort(dead_.begin(), dead_.end(),
              [](const entity* a, const entity* b) { return a->id < b->id; });
    // Only the lists that hold one of the dead.
    std::uint32_t kinds = 0;
    std::uint16_t handlers = 0;
    bool any_in_motion_list = false;
    for (const entity* d : dead_) {
        kinds |= 1u << index_of(d->kind);
        handlers |= d->handlers;
        any_in_motion_list = any_in_motion_list || !moves_in_run(*d);
    }
    static_assert(kind_count <= 32, "a bit for each kind");
    for (std::size_t k = 0; k < kind_count; ++k)
        if (kinds & 1u << k)
            close_up(by_kind_[k], dead_, [k](const entity& e) { return index_of(e.kind) == k; });
    for (std::size_t h = 0; h < handler_count; ++h) {
        const auto bit = static_cast<std::uint16_t>(1u << h);
        if (h == step_list || !(handlers & bit)) continue;
        close_up(by_handler_[h], dead_, [bit](const entity& e) { return (e.handlers & bit) != 0; });
    }
    if (any_in_motion_list)
        close_up(motion_list_, dead_, [this](const entity& e) { return !moves_in_run(e); });

    // The step list, and its runs cut again: each run loses its own dead and moves down
    // by those before it. A run left empty goes, and the runs either side of it join when
    // they are of one kind.
    if (handlers & on_step) {
        dead_steppers_.clear();
        close_up(
            by_handler_[step_list], dead_,
            [](const entity& e) { return (e.handlers & on_step) != 0; }, &dead_steppers_);
        runs_scratch_.clear();
        std::size_t before = 0; // dead steppers before the run
        for (const kind_run& run : step_list_runs_) {
            std::size_t through = before; // and up to its end
            while (through < dead_steppers_.size() && dead_steppers_[through] < run.last) ++through;
            const std::size_t first = run.first - before, last = run.last - through;
            before = through;
            if (first == last) continue;
            if (!runs_scratch_.empty() && runs_scratch_.back().kind == run.kind)
                runs_scratch_.back().last = last;
            else
                runs_scratch_.push_back({first, last, run.kind});
        }
        step_list_runs_.swap(runs_scratch_);
    }

    close_up(order_, dead_, [](const entity&) { return true; });
    for (entity* d : dead_) destroy(d);
}

void world::prune_by_walking() {
    auto dead = [](const entity* e) { return e->dead; };
    for (auto& list : by_kind_)
        list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    for (auto& list : by_handler_)
        if (&list != &by_handler_[step_list])
            list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    motion_list_.erase(std::remove_if(motion_list_.begin(), motion_list_.end(), dead),
                       motion_list_.end());
    // The step list is closed up and cut into runs again in one walk.
    std::vector<entity*>& steps = by_handler_[step_list];
    step_list_runs_.clear();
    std::size_t kept = 0;
    for (entity* e : steps)
        if (!e->dead) {
            join_runs(e->kind, kept);
            steps[kept++] = e;
        }
    steps.resize(kept);
    std::size_t w = 0;
    for (entity* e : order_) {
        if (e->dead) {
            destroy(e);
        } else {
            order_[w++] = e;
        }
    }
    order_.resize(w);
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

} // namespace gyre
