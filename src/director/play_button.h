#pragma once
// The title screen: the play button with its backdrop and title artwork, and the hint.
#include "core/entity.h"

namespace gyre {

/// Where an entity of the title placement stands: cam_dist of the way from the
/// marker to the sphere, turned upright on the turning view.
void title_place(world& w, entity& e, double cam_dist);

/// Brings the title screen back at the end of a run: the sphere returns to phase 0 with
/// its attack stopped and its cooldown cut to at most 100 steps, and a new play button
/// and hint appear.
void return_to_title(world& w);

/// Starts a run on a click, or on the start key as on a click; fades out once the run has
/// started.
class play_button final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::play_button; ///< its kind

    int state = 0;          ///< 0 waiting for the start click, 1 fading out
    double cam_dist = 0.22; ///< title placement factor

    void create(world& w) override;
    void step(world& w) override;
    void keys_pressed(world& w, const input_frame& in) override;
    void click(world& w) override;
    void draw(world& w, gyre::frame& f) override;
    void fields(field_sink& out) const override;
};

/// The play button's backdrop: follows the button and fades with it.
class playbutton_bg final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::playbutton_bg; ///< its kind

    void step(world& w) override;
};

/// Shows a newcomer how to steer; rides on the marker until the record passes 15.
class hint final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::hint; ///< its kind

    double cam_dist = 0; ///< title placement factor: on the marker

    void create(world& w) override;
    void step(world& w) override;
};

} // namespace gyre
