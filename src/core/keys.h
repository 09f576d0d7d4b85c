#pragma once
// Keyboard keys and gamepad buttons as the game names them, with no window library in sight:
// a key's code is the keycode value the platform reports, so the platform passes its codes
// through unchanged, and the names of keys come from the platform through `key_names`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gyre {

/// A keyboard key: printable keys are their lower-case character, the others a code above
/// `key_code_mask`, as the platform numbers them.
using key_code = std::int32_t;

/// The bit that marks a key without a character of its own.
inline constexpr key_code key_code_mask = 1 << 30;

/// The keys the game itself names, for its defaults and fixed meanings.
namespace keys {
inline constexpr key_code none = 0;                          ///< no key
inline constexpr key_code backspace = '\b';                  ///< quits at once
inline constexpr key_code enter = '\r';                      ///< Return: starts a run
inline constexpr key_code escape = 27;                       ///< pauses
inline constexpr key_code space = ' ';                       ///< starts a run
inline constexpr key_code del = 127;                         ///< clears a binding
inline constexpr key_code a = 'a';                           ///< steers left
inline constexpr key_code c = 'c';                           ///< invulnerability
inline constexpr key_code d = 'd';                           ///< steers right
inline constexpr key_code p = 'p';                           ///< pauses
inline constexpr key_code r = 'r';                           ///< restarts
inline constexpr key_code f1 = key_code_mask | 58;           ///< the controls card
inline constexpr key_code f11 = key_code_mask | 68;          ///< fullscreen
inline constexpr key_code f12 = key_code_mask | 69;          ///< a screenshot of the window
inline constexpr key_code right = key_code_mask | 79;        ///< steers right
inline constexpr key_code left = key_code_mask | 80;         ///< steers left
inline constexpr key_code down = key_code_mask | 81;         ///< menu down
inline constexpr key_code up = key_code_mask | 82;           ///< menu up
inline constexpr key_code keypad_enter = key_code_mask | 88; ///< the keypad's Enter
} // namespace keys

/// Names of keys in both directions, as the platform knows them: "Left", "Return", "A", "F1".
class key_names {
  public:
    virtual ~key_names() = default;
    /// The key of a name, in any case ("return", "Return"), or nothing for a name no key has.
    virtual std::optional<key_code> code(std::string_view name) const = 0;
    /// The name of a key as the settings file stores it and the menus show it ("" if none).
    virtual std::string name(key_code k) const = 0;
};

/// The names of the keys the game itself names (its defaults and fixed keys, the arrows, the
/// letters and digits), spelt as the platform spells them; for runs and tests that have no
/// platform to ask about the rest.
class game_key_names final : public key_names {
  public:
    std::optional<key_code> code(std::string_view name) const override;
    std::string name(key_code k) const override;
};

/// A gamepad's buttons in the game-controller layout, numbered as the platform numbers them.
enum class pad_button : std::uint8_t {
    a,             ///< the south button: starts, and chooses in menus
    b,             ///< the east button: back in menus
    x,             ///< the west button
    y,             ///< the north button
    back,          ///< the left middle button
    guide,         ///< the centre button
    start,         ///< the right middle button: pauses
    leftstick,     ///< the left stick pressed in
    rightstick,    ///< the right stick pressed in
    leftshoulder,  ///< the left bumper
    rightshoulder, ///< the right bumper
    dpup,          ///< d-pad up
    dpdown,        ///< d-pad down
    dpleft,        ///< d-pad left: steers left
    dpright,       ///< d-pad right: steers right
    misc1,         ///< the share or capture button
    paddle1,       ///< back paddle 1
    paddle2,       ///< back paddle 2
    paddle3,       ///< back paddle 3
    paddle4,       ///< back paddle 4
    touchpad,      ///< the touchpad pressed
    count
};

/// The buttons' names in scripts, in the platform's own spelling.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(pad_button::count)>
    pad_button_names{"a",
                     "b",
                     "x",
                     "y",
                     "back",
                     "guide",
                     "start",
                     "leftstick",
                     "rightstick",
                     "leftshoulder",
                     "rightshoulder",
                     "dpup",
                     "dpdown",
                     "dpleft",
                     "dpright",
                     "misc1",
                     "paddle1",
                     "paddle2",
                     "paddle3",
                     "paddle4",
                     "touchpad"};

/// The button of a script name ("dpleft"), if any.
inline std::optional<pad_button> pad_button_from_name(std::string_view name) {
    for (std::size_t i = 0; i < pad_button_names.size(); ++i)
        if (pad_button_names[i] == name) return static_cast<pad_button>(i);
    return std::nullopt;
}

/// The bit of a button in a mask of buttons.
inline std::uint32_t pad_bit(pad_button b) {
    return 1u << static_cast<unsigned>(b);
}

/// A stick's axis leaning this far from the middle (of 1) counts as pushed; nearer is drift.
inline constexpr double stick_dead_zone = 0.3;

} // namespace gyre
