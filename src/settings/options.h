#pragma once
// The options menu's choices as the settings file keeps them: three sound levels and three
// switches under [options], read once at launch and written one key at a time.
#include "core/ports.h"
#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace gyre {

/// One choice of the options menu.
enum class option : std::uint8_t {
    volume,           ///< all sound, 0 to 100
    music_volume,     ///< the music under it, 0 to 100
    effects_volume,   ///< the sound effects under it, 0 to 100
    reduced_flashing, ///< 1: softer and fewer flashes
    fixed_view,       ///< 1: the view stands still, the sphere at its centre
    fullscreen,       ///< 1: the window fills the screen
    count
};

/// How many options there are.
inline constexpr std::size_t option_count = static_cast<std::size_t>(option::count);

/// What the settings file and the menu know of an option.
struct option_info {
    std::string_view key; ///< its key under [options]
    bool level;           ///< a level from 0 to 100 rather than a switch of 0 or 1
    int fallback;         ///< its value when the file has none or an unreadable one
};

/// The facts of one option.
const option_info& info(option o);

/// Every option's value: levels 0 to 100, switches 0 or 1.
struct game_options {
    std::array<int, option_count> values{100, 100, 100, 0, 0, 0}; ///< by option
    /// The value of an option.
    int operator[](option o) const { return values[static_cast<std::size_t>(o)]; }
    /// The value of an option, to change.
    int& operator[](option o) { return values[static_cast<std::size_t>(o)]; }
    /// Whether a switch is on.
    bool on(option o) const { return (*this)[o] != 0; }
    /// A level as a share, 0 to 1.
    double share(option o) const { return (*this)[o] / 100.0; }
    bool operator==(const game_options&) const = default;
};

/// The value of an option read from its stored text, or nothing when it cannot be read: a
/// level is a number from 0 to 100 (rounded to a whole one), a switch exactly 0 or 1.
std::optional<int> parse_option(option o, std::string_view text);

/// The options stored in `storage`; a missing one is its fallback, and an unreadable one too,
/// after one line on `warnings` that names it. Nothing is written.
game_options read_options(storage_port& storage, std::ostream* warnings);

/// Stores one option's value; false when it could not be written.
bool write_option(storage_port& storage, option o, int value);

} // namespace gyre
