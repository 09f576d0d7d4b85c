#pragma once
// The keys the player chose for steering, pausing and starting, up to two each, as the
// settings file keeps them under [controls]: "left=Left, A".
#include "core/keys.h"
#include "core/ports.h"
#include "core/result.h"
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gyre {

/// What a rebindable key does.
enum class action : std::uint8_t {
    left,  ///< steers left
    right, ///< steers right
    pause, ///< pauses a run, opens the menu on the title
    start, ///< starts a run, as a click on the play button
    count
};

/// How many actions there are.
inline constexpr std::size_t action_count = static_cast<std::size_t>(action::count);
/// The most keys one action takes.
inline constexpr std::size_t keys_per_action = 2;

/// An action's key under [controls] ("left").
std::string_view action_key(action a);

/// The keys of one action, the unused places `keys::none`, the used ones first.
using action_keys = std::array<key_code, keys_per_action>;

/// Every action's keys; a key does at most one action.
struct controls {
    std::array<action_keys, action_count> keys{}; ///< by action
    /// The keys of an action.
    const action_keys& of(action a) const { return keys[static_cast<std::size_t>(a)]; }
    /// The keys of an action, to change.
    action_keys& of(action a) { return keys[static_cast<std::size_t>(a)]; }
    /// The action a key does, if any.
    std::optional<action> action_of(key_code k) const;
    /// Whether a key does this action.
    bool does(key_code k, action a) const { return k != keys::none && action_of(k) == a; }
    /// Puts key k in place `slot` of action a. A key that another place had moves here, and
    /// that place takes this place's old key, or is cleared if there was none. False, and
    /// nothing changes, for a fixed key and for a move that would leave an action no key.
    bool bind(action a, std::size_t slot, key_code k);
    /// Clears place `slot` of action a, unless it holds the action's last key; false then.
    bool clear(action a, std::size_t slot);
    bool operator==(const controls&) const = default;
};

/// left = Left, A; right = Right, D; pause = Escape, P; start = Return, Space.
controls default_controls();

/// Keys that keep their fixed meaning and are never bound: R, C, Backspace, F1, F11, F12.
bool is_fixed_key(key_code k);

/// The keys of a stored list ("Left, A": one or two key names parted by a comma), or why not.
result<action_keys> parse_action_keys(std::string_view text, const key_names& names);

/// A key's name as the game shows it to players: the settings file's name, but "Enter" for
/// Return, as keyboards print it.
std::string key_label(key_code k, const key_names& names);

/// An action's keys as the settings file keeps them, by their names: "Left, A".
std::string action_keys_text(const action_keys& k, const key_names& names);

/// The controls stored in `storage`; a missing action has its default keys, and so has an
/// unreadable one or one that takes a key an earlier action has (after one line on `warnings`
/// saying so), less any of those a stored action already took. Nothing is written.
controls read_controls(storage_port& storage, const key_names& names, std::ostream* warnings);

/// Stores one action's keys; false when they could not be written.
bool write_action_keys(storage_port& storage, const key_names& names, const controls& c, action a);

} // namespace gyre
