#pragma once
// The sound toggle: switches all sound on or off and remembers the choice.
#include "core/entity.h"
#include <optional>

namespace gyre {

/// The stored "sound" as the toggle reads it: 1 is off; anything else,
/// missing or not a number, is on.
int sanitise_sound_state(std::optional<double> stored);

/// Stands near the sphere for the whole life of the program.
class sound_option final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::sound_option; ///< its kind

    int state = 0;           ///< 0 sound on, 1 sound off
    double cam_dist = 0.718; ///< title placement factor

    void create(world& w) override;
    void step(world& w) override;
    void click(world& w) override;
    void fields(field_sink& out) const override;
};

} // namespace gyre
