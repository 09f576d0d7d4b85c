#pragma once
// A reference to an entity that is kept from one step to the next and can tell
// when its entity is gone.
#include "core/world.h"

namespace gyre {

/// Names an entity by slot and generation; stale once the entity is removed.
template <class T> class handle {
  public:
    handle() = default;
    /// A handle to e, which the world w holds.
    handle(const world& w, T& e) : slot_(e.slot), generation_(w.generation_of(e.slot)), id_(e.id) {}
    /// The entity while it lives, otherwise null.
    T* get(world& w) const {
        entity* e = w.in_slot(slot_, generation_);
        return e && !e->dead ? static_cast<T*>(e) : nullptr;
    }
    /// The entity's id, for traces; 0 for an empty handle.
    std::uint64_t id() const { return id_; }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t id_ = 0;
};

} // namespace gyre
