#pragma once
// Reads a `.gyre-pack` file: every fault of it, each with its place, or the pack.
#include "attacks/pack.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// The limits that keep any pack playable; a pack over one is refused with it named.
struct pack_limits {
    static constexpr std::size_t file_bytes = 1 << 20; ///< the largest file read
    static constexpr std::size_t attacks = 256;        ///< attacks in a pack
    static constexpr std::size_t moments = 4096;       ///< moments of one attack
    static constexpr std::size_t ops = 256;            ///< operations of one moment
    static constexpr std::size_t angles = 1440;        ///< values of one angle list
    static constexpr std::size_t launched_per_step =
        1000;                                   ///< projectiles one step of an attack makes
    static constexpr std::size_t alive = 6000;  ///< projectiles alive at once, found by the check
    static constexpr int longest_attack = 2000; ///< the director's cooldown, in steps
    static constexpr std::size_t phases = 16;   ///< phases of the director
    static constexpr double speed = 64;         ///< largest speed, pixels or degrees a step
    static constexpr double distance = 4000;    ///< farthest launch from the centre
    static constexpr double angle = 3600;       ///< largest angle, in degrees
};

/// One fault of a pack file, at its place.
struct pack_error {
    int line = 0;        ///< 1-based; 0 when the fault is the whole file's
    int column = 0;      ///< 1-based; 0 when the fault is the whole file's
    std::string key;     ///< the dotted key it is at, such as attack[3].moments[2].do[1]
    std::string message; ///< what was expected and what was found
};

/// A fault as one line: `FILE:LINE:COLUMN: KEY: MESSAGE`.
std::string describe(const pack_error& e, std::string_view file);

/// What reading a pack gave: the pack, or every fault found.
struct pack_reading {
    std::shared_ptr<const pack> read; ///< null when there is any fault
    std::vector<pack_error> errors;   ///< in the order of the file
};

/// Reads a pack from its text; `file` names it in the faults. What the pack leaves out
/// (its director, the attacks it names but does not write) comes from `base`, when given.
pack_reading read_pack(std::string_view text, std::string_view file, const pack* base = nullptr);

/// Reads the pack file at `path`, refusing one larger than the limit.
pack_reading read_pack_file(const std::string& path, const pack* base = nullptr);

} // namespace gyre
