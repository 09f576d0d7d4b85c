#pragma once
// How the step's passes walk a list of entities, and the run of one kind that a kind may
// step at once.
#include "core/entity.h"
#include <cstddef>
#include <vector>

namespace gyre {

/// Asks for the first `lines` cache lines of the entity a few places after i in a list,
/// so that a pass over a field too big for the caches finds it there when it arrives.
inline void ask_ahead(const std::vector<entity*>& list, std::size_t i, int lines = 1) {
    constexpr std::size_t ahead = 16;
    if (i + ahead < list.size()) {
        const char* e = reinterpret_cast<const char*>(list[i + ahead]);
        for (int l = 0; l < lines; ++l) __builtin_prefetch(e + 64 * l);
    }
}

/// Consecutive entities of one kind in the step phase, for a kind that steps a whole run
/// at once (`static void step_run(world&, const entity_run&)`) so that work its steps
/// share is done once, such as looking up the palette, and its steps need no call each.
/// The run goes on as far as the kind does, up to the entities made during the phase;
/// it is visited by index, so that entities created meanwhile cannot move it.
///
/// Such a kind also takes its automatic motion right after each step, in the same visit,
/// instead of in the motion phase: so no step of another kind may read or change the
/// position or motion of an entity of that kind. Nothing else happens between the two
/// phases, so the field ends the step as it would have.
class entity_run {
  public:
    /// Calls f(T&) for every entity of the run that is still living, then moves it on if
    /// it still lives.
    template <class T, class F> void each(F&& f) const {
        std::size_t i = first_;
        // Where the kind changes is found in the same visit, not in a walk of its own.
        for (; i < limit_ && (*list_)[i]->kind == kind_; ++i) {
            ask_ahead(*list_, i, 3); // a projectile's step reads all three
            entity* e = (*list_)[i];
            if (e->dead) continue;
            f(static_cast<T&>(*e));
            if (!e->dead) e->move_on();
        }
        end_ = i;
    }

  private:
    friend class world;
    entity_run(const std::vector<entity*>& list, std::size_t first, std::size_t limit)
        : list_(&list), first_(first), limit_(limit), kind_(list[first]->kind) {}
    // Where the run ended: known once it has been walked.
    std::size_t end() const {
        if (end_ == 0)
            for (end_ = first_ + 1; end_ < limit_ && (*list_)[end_]->kind == kind_;) ++end_;
        return end_;
    }
    const std::vector<entity*>* list_;
    std::size_t first_;
    std::size_t limit_;
    kind_id kind_;
    mutable std::size_t end_ = 0; // 0 until walked: a run never ends at the list's start
};

} // namespace gyre
