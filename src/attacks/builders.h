#pragma once
// Short words for writing attack tables.
#include "attacks/vocabulary.h"
#include <utility>
#include <vector>

namespace gyre::words {

/// The tempo grid: 144 beats a minute, a bar of four beats is 100 steps, so
/// the run's 400-step attack cycle is four bars and the heartbeat one bar.
inline constexpr int beat = 25;
/// A bar, in steps.
inline constexpr int bar = 4 * beat;
/// The k-th eighth note, rounded to a step.
constexpr int eighth(int k) {
    return (k * 25 + 1) / 2;
}

/// Play a sound.
inline operation sound(std::string_view name) {
    return sound_cue{name};
}
/// The hexagons' flash.
inline operation particle() {
    return flash_cue{flash_kind::particle};
}
/// The hexagons' soft flash.
inline operation soft_particle() {
    return flash_cue{flash_kind::soft_particle};
}
/// Flash every hazard.
inline operation hazard() {
    return flash_cue{flash_kind::hazard};
}
/// Flash every straight projectile.
inline operation basic() {
    return flash_cue{flash_kind::basic};
}
/// Set the sphere's offset.
inline operation offset(double v) {
    return set_field{sphere_field::offset, v};
}
/// Set the sphere's off_mod.
inline operation off_mod(double v) {
    return set_field{sphere_field::off_mod, v};
}
/// Turn offset by off_mod.
inline operation turn() {
    return turn_offset{};
}

/// An angle list from start, by step, below end, without skips.
inline angle_list list(double start, double step, double end = 360) {
    return {start, step, end, {}};
}

/// Straight projectiles at speed over a list.
inline operation ring(const angle_list& l, double speed, base_angle b = base_angle::sphere_offset) {
    return ring_emission{angles_of(l), speed, b};
}

/// A polar launch of kind over a list at distance with the given fields.
inline operation launch(kind_id kind, const angle_list& l, double distance,
                        std::vector<field_value> fields) {
    return polar_launch{kind, angles_of(l), distance, std::move(fields)};
}

/// The operations of two lists, one list after the other.
inline std::vector<operation> join(std::vector<operation> first,
                                   const std::vector<operation>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
/// The operations of three lists, one list after the other.
inline std::vector<operation> join(std::vector<operation> first,
                                   const std::vector<operation>& second,
                                   const std::vector<operation>& third) {
    return join(join(std::move(first), second), third);
}

/// Emissions measured from polar angle 0: the sphere's offset is set to 0 first,
/// so nothing an earlier attack left there moves them.
inline std::vector<operation> from_zero(const std::vector<operation>& emissions) {
    return join({offset(0)}, emissions);
}

/// A moment at a step offset.
inline moment at(int offset, std::vector<operation> ops) {
    return moment{offset, std::move(ops)};
}

} // namespace gyre::words
