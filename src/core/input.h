#pragma once
// One step's input, in play-field terms: the simulation never sees a window.
#include "core/angles.h"
#include <cstdint>

namespace gyre {

/// What the world reads of the keys: steering, the fixed keys, and the start of a run, each
/// from whichever keys or buttons the player's controls give it.
enum class key : std::uint8_t { left, right, r, c, backspace, start, count };

/// Input read at the start of one step.
struct input_frame {
    std::uint32_t held = 0;    ///< bit per key: down during this step
    std::uint32_t pressed = 0; ///< bit per key: went down at this step
    bool button = false;       ///< left mouse button held during this step
    bool released = false;     ///< left button went up at this step (held in the one before)
    vec2 pointer;              ///< pointer position in play-field coordinates

    /// Whether k is held.
    bool is_held(key k) const { return held & bit(k); }
    /// Whether k went down at this step.
    bool is_pressed(key k) const { return pressed & bit(k); }
    /// The bit of a key in the masks.
    static std::uint32_t bit(key k) { return 1u << static_cast<unsigned>(k); }
};

} // namespace gyre
