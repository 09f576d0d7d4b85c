#pragma once
// An input script driving a window run: its events take effect at their ticks exactly as in
// a headless run, while the player's own keyboard, mouse and pads still work alongside.
#include "core/tick_input.h"
#include "scripts/input_script.h"
#include <cstdint>
#include <vector>

namespace gyre {

class world;

/// Puts a script's input and the player's together, one tick at a time.
class window_script {
  public:
    /// Plays these events.
    explicit window_script(std::vector<script_event> events);
    /// The input of tick `tick` (from 1, called in order): the keys, pad and button of both,
    /// and the pointer of whichever moved it last. `player` is the player's own input of the
    /// tick, `player_moved` whether the player moved the pointer or the button since the
    /// tick before. With the player idle, this is the script's input exactly.
    const tick_input& next(std::uint64_t tick, world& w, const tick_input& player,
                           bool player_moved);
    /// Whether the script put the pointer in the last tick (a pointer event, or a click onto
    /// its target): the window shows the mouse there.
    bool placed_pointer() const { return placed_; }

  private:
    bool script_points(std::uint64_t tick);

    script_driver script_;
    std::vector<script_event> events_;
    std::size_t scan_ = 0;
    tick_input in_;
    bool was_button_ = false;
    bool player_points_ = false;
    bool placed_ = false;
};

} // namespace gyre
