#pragma once
// The options menu's choices, one row each, as the settings file keeps them: three sound
// levels and three switches under [options], read once at launch and written one key at a
// time. An option's row is the one place it is told: the settings file's key, whether it is
// a level or a switch, its default and its label; the reader, the defaults and the menu's
// rows follow from the rows.
#include "core/ports.h"
#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace gyre {

/// One choice of the options menu, in the order of its rows (and of the menu's rows).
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

/// The top of a level's range: a level runs from 0 to it in the menu's steps, a switch is
/// 0 or 1.
inline constexpr int level_top = 100;

/// What the settings file and the menu know of an option.
struct option_info {
    option id;              ///< the option of the row, which stands at its index
    std::string_view key;   ///< its key under [options]
    bool level = false;     ///< a level from 0 to level_top rather than a switch of 0 or 1
    int fallback = 0;       ///< its value when the file has none or an unreadable one
    std::string_view label; ///< its row's name in the options menu
};

/// Every option's row, in the order of `option`.
inline constexpr std::array<option_info, option_count> option_rows{{
    {option::volume, "volume", true, 100, "Volume"},
    {option::music_volume, "music_volume", true, 100, "Music"},
    {option::effects_volume, "effects_volume", true, 100, "Effects"},
    {option::reduced_flashing, "reduced_flashing", false, 0, "Reduced flashing"},
    {option::fixed_view, "fixed_view", false, 0, "Fixed view"},
    {option::fullscreen, "fullscreen", false, 0, "Fullscreen"},
}};

/// What a row leaves out or gets wrong, empty for a complete row: a key, a label, and a
/// default within its range.
constexpr std::string_view option_row_gap(const option_info& r) {
    if (r.key.empty()) return "an option without its key";
    if (r.label.empty()) return "an option without its label";
    if (r.fallback < 0 || r.fallback > (r.level ? level_top : 1))
        return "a default outside the option's range";
    return {};
}

// Every row stands at its option's index, complete, with a key of its own.
static_assert([] {
    for (std::size_t i = 0; i < option_count; ++i) {
        if (static_cast<std::size_t>(option_rows[i].id) != i) return false;
        if (!option_row_gap(option_rows[i]).empty()) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (option_rows[j].key == option_rows[i].key) return false;
    }
    return true;
}());

/// The facts of one option.
constexpr const option_info& info(option o) {
    return option_rows[static_cast<std::size_t>(o)];
}

/// Every option's value: levels 0 to 100, switches 0 or 1.
struct game_options {
    /// By option: the defaults of the rows until read or chosen.
    std::array<int, option_count> values = [] {
        std::array<int, option_count> v{};
        for (std::size_t i = 0; i < option_count; ++i) v[i] = option_rows[i].fallback;
        return v;
    }();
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
