#pragma once
// The camera: the run clock, the palette and the background, the turning view and the score
// text; it carries the field's record and the keys of the whole game, objects of their own,
// for as long as the field stands.
#include "core/entity.h"
#include "playfield/run_keys.h"
#include "playfield/run_record.h"
#include "presentation/palette.h"
#include <functional>

namespace gyre {

/// One for the whole life of the program.
class camera final : public field_palette {
  public:
    static constexpr kind_id kind_of = kind_id::camera; ///< its kind

    int seconds = 0;       ///< whole seconds of the running or last run
    run_record record;     ///< the record shown and kept
    run_keys keys;         ///< R, Backspace and C, and the invulnerability C toggles
    double cam_dist = 0.2; ///< share of the way from the marker to the sphere of the camera point
    double view_angle = 0; ///< the view's turn, unreduced
    colour background = white; ///< the field's colour this step

    /// What the end of a run does beyond the play field, given by whoever builds the
    /// field: the title screen comes back.
    std::function<void(world&)> on_run_end;

    /// Starts the one-second clock from 0: a run starts.
    void start_clock(world& w);
    /// Draws a new palette at random.
    void draw_palette(world& w);

    void create(world& w) override;
    void timer(world& w) override;
    void step(world& w) override;
    void keys_held(world& w, const input_frame& in) override;
    void keys_pressed(world& w, const input_frame& in) override;
    void mouse_held(world& w) override;
    void end_step(world& w) override;
    void draw(world& w, gyre::frame& f) override;
    void fields(field_sink& out) const override;

  private:
    bool beaten_ = false; // whether the running run has told that it beat the record
};

} // namespace gyre
