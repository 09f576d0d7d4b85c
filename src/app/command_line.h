#pragma once
// The command line: its options as given, and checked that they go together.
#include "attacks/pack.h"
#include "core/result.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gyre {

/// Everything the command line says, as given.
struct command_line {
    std::optional<std::uint64_t> seed; ///< --seed
    std::string data_dir;              ///< --data-dir, empty for the per-user folder
    std::string input_file;            ///< --input
    std::string trace_file;            ///< --trace
    std::string screenshot;            ///< --screenshot
    std::string size = "1920x1080";    ///< --size
    std::string only_attack;           ///< --only-attack
    std::string window_shot;           ///< --window-shot
    std::string window_text;           ///< --window-text
    std::string audio_out;             ///< --audio-out
    std::string export_dir;            ///< --export-sounds
    std::string replay_file;           ///< --replay
    std::string frame_log;             ///< --frame-log
    std::string check_pack;            ///< --check-pack
    std::string pack_file;             ///< --pack
    std::string boards_url;            ///< --boards-url
    std::string submit_file;           ///< --submit
    bool fullscreen = false;           ///< --fullscreen
    bool windowed = false;             ///< --windowed
    bool headless = false;             ///< --headless
    bool trace_entities = false;       ///< --trace-entities
    bool autopilot = false;            ///< --autopilot
    bool attract = false;              ///< --attract
    bool analyse_attacks = false;      ///< --analyse-attacks
    bool list_attacks = false;         ///< --list-attacks
    std::uint64_t steps = 0;           ///< --steps
    std::uint64_t exit_after = 0;      ///< --exit-after-steps
    std::optional<double> fps_cap;     ///< --fps-cap, 0 for none
    std::vector<std::string> given;    ///< every option given, by its long name ("--seed")
    std::vector<std::string> empty;    ///< the options given an empty value
};

/// What the command line asks for, checked: the mode's own values worked out.
struct checked_command_line {
    command_line given;                  ///< the options as given
    std::optional<std::string> practice; ///< the attack of --only-attack, by name
    std::shared_ptr<const pack> played;  ///< the pack of --pack, read; null for the built-in
    int shot_w = 0;                      ///< the width of a screenshot's --size
    int shot_h = 0;                      ///< the height of a screenshot's --size
};

/// A mistake on the command line as shown, on one line: the program's name, the reason and
/// where to look.
std::string usage_text(const std::string& message);

/// The options, or the exit status when the program stops here: 0 after --help, 2 after
/// saying on stderr what was wrong.
std::variant<command_line, int> parse_command_line(int argc, char** argv);

/// Checks that the options go together and works out their values; the failure is the text
/// to show before exiting with status 2.
result<checked_command_line> check_command_line(command_line c);

/// The attacks --only-attack takes from pack p, in its order, one name a line.
std::string practice_list(const pack& p = *builtin_pack());

/// The text as a whole number from `least` to `most` in plain decimal digits, or nothing.
std::optional<std::uint64_t> whole_number(const std::string& text, std::uint64_t least,
                                          std::uint64_t most);

} // namespace gyre
