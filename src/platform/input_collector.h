#pragma once
// Gathers SDL's keyboard and mouse events into one input frame per step.
#include "core/frame.h"
#include "core/input.h"
#include "presentation/view.h"
#include <SDL.h>

namespace gyre {

/// Turns events between steps into the input of the next step.
class input_collector {
  public:
    /// Takes one event; true if it was the game's input.
    bool handle(const SDL_Event& e);
    /// The input of the next step, with the pointer mapped through the last view and fit.
    input_frame take(const view_spec& view, const fit_rect& fit, vec2 pointer_px);

  private:
    std::uint32_t held_ = 0;
    std::uint32_t pressed_ = 0;
    bool button_ = false;
    bool down_seen_ = false;
    bool was_button_ = false;
};

/// The game key of an SDL key, if any.
bool game_key(SDL_Keycode k, key& out);

} // namespace gyre
