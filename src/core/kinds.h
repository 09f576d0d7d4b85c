#pragma once
// Every kind of entity the game knows, with its parent kind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gyre {

/// The kinds of entity; `count` is not a kind.
enum class kind_id : std::uint8_t {
    camera,
    evilsphere,
    player,
    mouse,
    hazard_parent,
    projectile_basic,
    projectile_rotator,
    projectile_generator_1,
    projectile_reverse,
    projectile_marker,
    hexagon_particle,
    play_button,
    playbutton_bg,
    hint,
    sound_option,
    count
};

/// Number of kinds.
inline constexpr std::size_t kind_count = static_cast<std::size_t>(kind_id::count);

/// Index of a kind in per-kind tables.
constexpr std::size_t index_of(kind_id k) {
    return static_cast<std::size_t>(k);
}

/// The game's name of a kind, as traces and input scripts write it.
std::string_view kind_name(kind_id k);

/// The kind of that name, if there is one.
std::optional<kind_id> kind_from_name(std::string_view name);

/// The parent kind, or `count` for none.
kind_id kind_parent(kind_id k);

/// Whether k is family itself or one of its members (at any depth).
bool kind_is(kind_id k, kind_id family);

} // namespace gyre
