#pragma once
// The player's marker on its orbit, and the drag entity that pulls it toward the pointer.
#include "core/entity.h"

namespace gyre {

/// The marker: runs on the orbit around the sphere, steered by the arrows and the drag.
class player final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::player; ///< its kind

    double angle_offset = 90;       ///< polar angle on the orbit, never wrapped
    double central_distance = 1250; ///< orbit radius, never changed

    void create(world& w) override;
    void step(world& w) override;
    void keys_held(world& w, const input_frame& in) override;
    void contact(world& w, entity& other) override;
    void fields(field_sink& out) const override;
};

/// The drag entity: follows the pointer while the left button is held.
class mouse final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::mouse; ///< its kind

    void begin_step(world& w) override;
};

/// Whether steering is locked: a play button stands on the field.
bool steering_locked(const world& w);

} // namespace gyre
