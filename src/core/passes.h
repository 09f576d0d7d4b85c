#pragma once
// How the step's passes walk lists of entities: asking for memory ahead over a big
// field, and the runs of one kind that a kind may step at once.
#include "core/entity.h"
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace gyre {

/// How many places ahead in a list a pass asks for the memory of an entity.
inline constexpr std::size_t prefetch_distance = 16;
/// From how many entities on a pass asks for them ahead: a smaller field stays in the
/// caches, where asking would only cost instructions.
inline constexpr std::size_t prefetch_from = 16384;

/// Calls f(i) for each index from `first` to `last` of a list of entities. Over a long
/// stretch, each time it first asks for the given cache lines of the entity
/// `prefetch_distance` places on, so that a pass over a field too big for the caches
/// finds it there when it arrives. `last` must not pass the list's size. A vector may
/// grow meanwhile; a span of a list that nothing changes need not be looked up again.
template <int... lines, class List, class F>
void each_index_prefetching(const List& list, std::size_t first, std::size_t last, F&& f) {
    std::size_t i = first;
    if (last - first >= prefetch_from) {
        for (const std::size_t stop = last - prefetch_distance; i < stop; ++i) {
            const char* ahead = reinterpret_cast<const char*>(list[i + prefetch_distance]);
            (__builtin_prefetch(ahead + 64 * lines), ...);
            f(i);
        }
    }
    for (; i < last; ++i) f(i);
}

/// The same over a whole list that nothing changes meanwhile, calling f(entity*).
template <int... lines, class F> void each_prefetching(std::span<entity* const> list, F&& f) {
    each_index_prefetching<lines...>(list, 0, list.size(), [&](std::size_t i) { f(list[i]); });
}

/// Consecutive entities of one kind in the step phase, for a kind that steps a whole
/// run at once (`static void step_run(world&, const entity_run&)`) so that work its steps
/// share is done once: work that no step of the run changes, such as looking up the
/// palette. Visited by index, so that entities created meanwhile cannot move it.
///
/// Such a kind also takes its automatic motion right after each step, in the same visit,
/// instead of in the motion phase: so no step of another kind may read or change the
/// position or motion of an entity of that kind. Nothing else happens between the two
/// phases, so the field ends the step as it would have.
class entity_run {
  public:
    /// Calls f(T&) for every entity of the run that is still living, then moves it
    /// on if it still lives.
    template <class T, class F> void each(F&& f) const {
        each_index_prefetching<0, 1, 2>(*list_, first_, last_, [this, &f](std::size_t i) {
            entity* e = (*list_)[i];
            if (e->dead) return;
            f(static_cast<T&>(*e));
            if (!e->dead) e->move_on();
        });
    }

    /// Calls f with the living entities of the run a batch of up to n at a time (as a
    /// span of T*), then moves on each that still lives. For steps whose long chains of
    /// arithmetic keep one entity waiting on itself: a batch lets the processor work on
    /// several at once. f must pass over any that a step of the batch has removed.
    template <class T, std::size_t n, class F> void each_batch(F&& f) const {
        std::array<T*, n> batch;
        std::size_t k = 0;
        const auto flush = [&] {
            f(std::span<T* const>(batch.data(), k));
            for (std::size_t j = 0; j < k; ++j)
                if (!batch[j]->dead) batch[j]->move_on();
            k = 0;
        };
        each_index_prefetching<0, 1, 2>(*list_, first_, last_, [&](std::size_t i) {
            entity* e = (*list_)[i];
            if (e->dead) return;
            batch[k++] = static_cast<T*>(e);
            if (k == n) flush();
        });
        if (k != 0) flush();
    }

  private:
    friend class world;
    entity_run(const std::vector<entity*>& list, std::size_t first, std::size_t last)
        : list_(&list), first_(first), last_(last) {}
    const std::vector<entity*>* list_;
    std::size_t first_;
    std::size_t last_;
};

} // namespace gyre
