#pragma once
// What the player did in one tick of the loop, as the keyboard, the pads, the mouse and the
// window report it, before the controls turn it into the world's input or the menus' moves.
#include "core/angles.h"
#include "core/keys.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// A change of the window's focus in a tick.
enum class focus_change : std::uint8_t {
    none,  ///< no change
    lost,  ///< another window took the keyboard, or the window was minimised
    gained ///< the window has the keyboard again
};

/// The device the prompts speak of: the one the player touched last.
enum class prompt_device : std::uint8_t {
    keys, ///< the keyboard and the mouse
    pad   ///< a gamepad
};

/// One tick's input from every device.
struct tick_input {
    std::vector<key_code> held;         ///< keys down during this tick, each once
    std::vector<key_code> pressed;      ///< keys that went down at this tick
    std::vector<key_code> repeated;     ///< keys held long enough that the system repeats them
    std::uint32_t pad_held = 0;         ///< pad_bit per button down during this tick, any pad
    std::uint32_t pad_pressed = 0;      ///< pad_bit per button that went down at this tick
    double pad_leftx = 0;               ///< the left stick across, -1 left to 1 right
    double pad_lefty = 0;               ///< the left stick up and down, -1 up to 1 down
    bool button = false;                ///< the left mouse button held during this tick
    bool released = false;              ///< the left button went up at this tick
    vec2 pointer;                       ///< the pointer in play-field coordinates
    std::optional<vec2> screen_pointer; ///< the pointer in overlay units, when a screen has one
    focus_change focus = focus_change::none; ///< what the window's focus did
    std::string text;                        ///< what was typed at this tick, as UTF-8
    bool pointer_moved = false;              ///< the player moved the mouse since the last tick
    bool pad_lost = false; ///< a pad the player had used was unplugged since the last tick

    /// Whether key k is held.
    bool is_held(key_code k) const { return std::find(held.begin(), held.end(), k) != held.end(); }
    /// Whether key k went down at this tick.
    bool was_pressed(key_code k) const {
        return std::find(pressed.begin(), pressed.end(), k) != pressed.end();
    }
    /// Whether a pad button is held.
    bool pad_is_held(pad_button b) const { return pad_held & pad_bit(b); }
    /// Whether a pad button went down at this tick.
    bool pad_was_pressed(pad_button b) const { return pad_pressed & pad_bit(b); }
    /// Empties it for the next tick, keeping its storage.
    void clear() {
        held.clear();
        pressed.clear();
        repeated.clear();
        pad_held = pad_pressed = 0;
        pad_leftx = pad_lefty = 0;
        button = released = false;
        pointer = {};
        screen_pointer.reset();
        focus = focus_change::none;
        text.clear();
        pointer_moved = pad_lost = false;
    }
};

/// Whether the left stick is pushed past its dead zone.
inline bool stick_pushed(const tick_input& in) {
    return std::abs(in.pad_leftx) >= stick_dead_zone || std::abs(in.pad_lefty) >= stick_dead_zone;
}

/// The device the player touched in a tick, if any: a pad's button or its stick pushed (when
/// `stick_was_pushed` says it was not in the tick before: a stick left leaning is no touch),
/// or a key, the mouse's button or the mouse moved.
inline std::optional<prompt_device> device_touched(const tick_input& in, bool stick_was_pushed) {
    if (!in.pressed.empty() || in.button || in.released || in.pointer_moved)
        return prompt_device::keys;
    if (in.pad_pressed || (stick_pushed(in) && !stick_was_pushed)) return prompt_device::pad;
    return std::nullopt;
}

} // namespace gyre
