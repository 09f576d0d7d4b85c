#pragma once
// One tick's input as the menus read it: moves of the focus, a choice, a step back, the key
// a rebinding waits for, and the pointer over the overlay.
#include "core/angles.h"
#include "core/keys.h"
#include "core/tick_input.h"
#include "settings/controls.h"
#include <optional>
#include <string>

namespace gyre {

/// What the menus do with one tick's input.
struct menu_moves {
    bool up = false;             ///< the focus one row up
    bool down = false;           ///< one row down
    bool left = false;           ///< a level down, a switch over, a place to the left
    bool right = false;          ///< a level up, a switch over, a place to the right
    bool accept = false;         ///< the focused row is chosen
    bool back = false;           ///< one page back
    std::optional<key_code> key; ///< the first key that went down, for a rebinding
    std::optional<vec2> pointer; ///< the pointer in overlay units, when there is one
    bool pointer_moved = false;  ///< the pointer moved since the tick before
    bool press = false;          ///< the left button went down at this tick
    bool release = false;        ///< the left button went up at this tick
    std::string text;            ///< what was typed, for a name being entered
    bool erase = false;          ///< Backspace went down: the last character typed goes
    bool enter = false;          ///< Return went down: the text typed is kept
    bool escape = false;         ///< Escape went down: the text typed is let go
    bool pad_y = false;          ///< the pad's Y went down: a name is made up
    bool pad_b = false;          ///< the pad's B went down
};

/// Turns ticks of input into menu moves: fixed menu keys (arrows, Return, Space, Escape), the
/// player's own steering, start and pause keys, the pad's d-pad, stick, A and B, and the
/// mouse. A pad direction held down repeats, as a held key does.
class move_reader {
  public:
    /// The moves of one tick.
    menu_moves read(const tick_input& in, const controls& c);

  private:
    // How long each pad direction (up, down, left, right) has been held, in ticks.
    std::array<int, 4> held_for_{};
    std::optional<vec2> last_pointer_;
    bool was_button_ = false;
};

/// Ticks a held pad direction waits before it repeats, and then between repeats.
inline constexpr int pad_repeat_delay = 24;
/// Ticks between repeats of a held pad direction.
inline constexpr int pad_repeat_every = 6;

} // namespace gyre
