#pragma once
// The camera: the run clock and the record, the global keys, the palette and
// the background, the turning view and the score text.
#include "core/entity.h"
#include "presentation/palette.h"
#include <functional>
#include <optional>
#include <string>

namespace gyre {

/// One for the whole life of the program.
class camera final : public field_palette {
  public:
    static constexpr kind_id kind_of = kind_id::camera; ///< its kind

    int seconds = 0;       ///< whole seconds of the running or last run
    double hiscore = 0;    ///< the record
    int cheatmode = 0;     ///< 1: contacts end nothing
    double cam_dist = 0.2; ///< share of the way from the marker to the sphere of the camera point
    double view_angle = 0; ///< the view's turn, unreduced
    colour background = white; ///< the field's colour this step

    /// What the end of a run does beyond the play field, given by whoever builds the
    /// field: the title screen comes back.
    std::function<void(world&)> on_run_end;

    /// Starts the one-second clock from 0.
    void start_clock();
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
};

/// A stored record as the game honours it: 0 for a value that is not a finite,
/// non-negative number.
double sanitise_record(std::optional<double> stored);

/// Stores the camera's record if it beats the stored one, at once: what the player saw as BEST
/// is kept when a run is left by a restart, a quit or the window closing, not only at a hit.
void keep_record(world& w);

/// A record written in decimal, whole seconds.
std::string whole_number_text(double v);

} // namespace gyre
