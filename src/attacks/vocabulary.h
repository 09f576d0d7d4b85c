#pragma once
// The words attacks are written in: angle lists, emissions, launches, cues.
// An attack is data: a table of moments, each a step offset and operations.
#include "core/kinds.h"
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gyre {

/// A skip rule of an angle list: a running angle equal to `from` jumps to `to`.
struct skip_rule {
    double from; ///< the value that is skipped from
    double to;   ///< where the running angle goes instead
};

/// Angles from a start, by a step, below an exclusive end, with skip rules.
struct angle_list {
    double start = 0;             ///< first value
    double step = 0;              ///< added after every value
    double end = 360;             ///< never reached
    std::vector<skip_rule> skips; ///< applied in order after every step
};

/// The values of an angle list, in emission order.
std::vector<double> angles_of(const angle_list& list);
/// The first `most` values of an angle list at most: skip rules may lead a list round
/// and round, so a list read from a file is counted this way first.
std::vector<double> angles_of(const angle_list& list, std::size_t most);

/// What an emission measures its polar angles from.
enum class base_angle : unsigned char {
    sphere_offset, ///< the sphere's `offset`: fixed, or turned between moments
    marker,        ///< the marker's `angle_offset` when the moment runs: aimed
};

/// The fields a launch can give a polar projectile.
enum class launch_field : unsigned char {
    d_speed,
    a_speed,
    facc,
    ftr,
    bacc,
    btr,
    cwacc,
    cwtr,
    ccacc,
    cctr,
    sh_offset,
    sh_interval,
    sh_speed,
};

/// One field and its value.
struct field_value {
    launch_field field; ///< which field
    double value;       ///< what it is set to
};

/// Plays a named sound once.
struct sound_cue {
    std::string_view name; ///< one of the game's sounds
};

/// The five flashes.
enum class flash_kind : unsigned char { particle, soft_particle, hazard, basic, death };

/// Sets `fill` of a group of entities.
struct flash_cue {
    flash_kind which; ///< which group and amount
};

/// The sphere's working fields that moments may set.
enum class sphere_field : unsigned char { offset, off_mod };

/// Sets one of the sphere's working fields.
struct set_field {
    sphere_field field; ///< which field
    double value;       ///< its new value
};

/// Turns the sphere's `offset` by its `off_mod`.
struct turn_offset {};

/// Straight projectiles fired outward from the emission points at a speed.
struct ring_emission {
    std::vector<double> angles;                  ///< relative polar angles, from an angle list
    double speed = 0;                            ///< pixels per step
    base_angle base = base_angle::sphere_offset; ///< what the angles are measured from
};

/// Polar projectiles of a kind launched at the emission points, measured from the sphere's offset.
struct polar_launch {
    kind_id kind = kind_id::projectile_rotator; ///< rotator, generator or reverse projectile
    std::vector<double> angles;                 ///< relative polar angles, from an angle list
    double distance = 0;                        ///< the `central_distance` given
    std::vector<field_value> fields;            ///< d_speed, a_speed and the rest given
};

/// One operation of a moment.
using operation =
    std::variant<sound_cue, flash_cue, set_field, turn_offset, ring_emission, polar_launch>;

/// Operations done together in one step.
struct moment {
    int offset;                 ///< steps after the start at which it runs
    std::vector<operation> ops; ///< in the order they are done
};

/// A named attack and its moments.
struct attack {
    std::string name;            ///< such as att_basic_split: who it is, everywhere
    int number = 0;              ///< what a trace shows as the sphere's attack_index
    std::vector<moment> moments; ///< in order, offsets rising
};

/// The distance from the sphere's centre at which every emission point lies.
inline constexpr double emission_radius = 500;

} // namespace gyre
