#pragma once
// A replay: the seed a game began from, what its settings held, and every input that reached
// its world step by step, up to the end of one run. The file is written as an input script of
// the world's own steps and keys (frame_script.h), with header comments that say what it is:
//
//   # gyre-replay 1                   the format, always the first line
//   # version 0.1.0                   the game that recorded it
//   # rules 1                         the rules it was played under (older files lack it)
//   # seed 1234567890                 the seed the world began from
//   # world 0 1                       steps run and first entity number when it began
//   # run 1204 3871                   the run's first step (the start click) and last (the hit)
//   # score 44                        the run's score
//   # only-attack att_flower_6        practice mode, when it was on
//   # stored general hiscore 40       a setting the world read, as it read it first
//   # stored general sound none       a setting that was not there
//   2 pointer 2400.5 3100.25          the events, in world steps
//   ...
//   # end                             the last line: a file without it was cut short
//
// A world begun by a restart counts its steps on from the steps before it, so the events'
// steps and the run's are the game's own, and a replay's trace reads as the game's did.
#include "core/result.h"
#include "scripts/frame_script.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// The format version this game writes and reads.
inline constexpr int replay_format_version = 1;

/// A setting as the recorded world first read it.
struct stored_value {
    std::string section;         ///< the settings file's section
    std::string key;             ///< the key in it
    std::optional<double> value; ///< what it held, or nothing when it was missing
    /// Whether two notes say the same.
    bool operator==(const stored_value&) const = default;
};

/// One recorded game, from the start of its world to the end of one run.
struct replay {
    std::string version;                    ///< the game version that recorded it
    std::optional<int> rules;               ///< the rules it was played under, when it says
    std::uint64_t seed = 0;                 ///< the seed its world began from
    std::uint64_t steps_before = 0;         ///< steps the game had run when its world began
    std::uint64_t first_id = 1;             ///< the number of the world's first entity
    std::uint64_t run_first = 0;            ///< the step of the run's start click
    std::uint64_t run_last = 0;             ///< the step of the hit that ended it; the replay's end
    int score = 0;                          ///< the run's score in whole seconds
    std::optional<std::string> only_attack; ///< practice mode's attack, when it was on
    std::vector<stored_value> stored;       ///< the settings the world read, as first read
    std::vector<replay_event> events;       ///< every input, in world steps
};

/// The attack number of the replay's practice mode, if it was on.
std::optional<int> practice_of(const replay& r);

/// The replay as the text of its file.
std::string replay_text(const replay& r);

/// The replay a file's text holds; the failure names the line and the reason, as
/// "replay line N: reason", or "replay: reason" for the file as a whole.
result<replay> parse_replay(const std::string& text);

} // namespace gyre
