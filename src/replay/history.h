#pragma once
// The run history, history.csv in the data folder: one line for every run that ended,
//
//   time,score,phase,attack,seed,steps,invulnerable
//   2025-03-14T21:07:55+01:00,44,4,att_flower_6,1234567890,2671,0
//
// the local time of the end with its offset from UTC, the whole seconds survived, the highest
// phase reached, the attack running at the hit (empty if none had begun), the seed the world
// began from, the steps from the start click to the hit, and 1 when C mode was on at any
// moment of the run. The first line names the columns.
#include "core/result.h"
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// The history file's name inside the data folder.
inline constexpr const char* history_file_name = "history.csv";
/// The history file's first line.
inline constexpr const char* history_columns =
    "time,score,phase,attack,seed,steps,invulnerable,pack";
/// The first line of files written before runs named their pack; their runs are the
/// built-in game's.
inline constexpr const char* history_columns_before_packs =
    "time,score,phase,attack,seed,steps,invulnerable";

/// One run of the history.
struct history_entry {
    std::string time;          ///< when it ended, ISO 8601 local time with its offset
    int score = 0;             ///< whole seconds survived
    int phase = 0;             ///< the highest phase reached, 1 to 4
    std::string attack;        ///< the attack running at the hit
    std::uint64_t seed = 0;    ///< the seed the world began from
    std::uint64_t steps = 0;   ///< steps from the start click to the hit
    bool invulnerable = false; ///< C mode was on at some moment
    std::string pack = "gyre"; ///< the id of the pack it was played in
    /// Whether two entries say the same.
    bool operator==(const history_entry&) const = default;
};

/// A moment as ISO 8601 local time with its offset from UTC, 2025-03-14T21:07:55+01:00.
std::string iso_local_time(std::time_t t);

/// The moment an ISO 8601 time with its offset from UTC (as iso_local_time writes it) names,
/// in seconds since 1970 UTC; nothing when the text is not one.
std::optional<std::int64_t> utc_seconds(std::string_view iso);

/// The entry as one line of the file, without its end.
std::string history_line(const history_entry& e);

/// What a history file holds: its runs in the order they ended, and the lines that could not
/// be read, each as "history line N: reason".
struct history_contents {
    std::vector<history_entry> runs;  ///< the runs that read
    std::vector<std::string> skipped; ///< why each other line was left out
};

/// Reads a history file's text; a line that cannot be read is left out and said why.
history_contents parse_history(std::string_view text);

/// Appends one line to the history file in `folder`, which is made if missing, with the line
/// of columns first in a new file. One write of the whole line, so two copies of the game
/// never mix their lines.
result<void> append_history(const std::filesystem::path& folder, const history_entry& e);

/// Reads the history file in `folder`; no file is an empty history.
result<history_contents> read_history(const std::filesystem::path& folder);

/// What the Stats page shows.
struct history_summary {
    std::size_t runs = 0;           ///< runs played
    std::uint64_t steps_played = 0; ///< their steps added up
    int best = 0;                   ///< the best score among them
    double average_last_ten = 0;    ///< the mean score of the last ten runs (fewer if fewer)
    std::vector<int> last_fifty;    ///< the last fifty scores, oldest first
};

/// Sums the history up.
history_summary summarise(const std::vector<history_entry>& runs);

} // namespace gyre
