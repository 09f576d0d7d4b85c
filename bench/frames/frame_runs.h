#pragma once
// The runs of the frame benchmark: the game and the bare program as child processes under the
// same display, their frame logs, the CPU and the memory they used, and how soon they started.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gyre::frames {

/// Seconds each run is given to start before anything is measured.
inline constexpr double warm_up_seconds = 3;

/// Where the programs, the script and the logs are.
struct run_paths {
    std::filesystem::path game;   ///< the game's program
    std::filesystem::path bare;   ///< the bare program
    std::filesystem::path shim;   ///< the shim that records tapes and plays a display
    std::filesystem::path script; ///< the busy run's input script
    std::filesystem::path work;   ///< logs, tapes and data folders
};

/// The programs built beside this one, logs in `keep` (a fresh temporary folder if empty).
run_paths default_paths(const std::filesystem::path& keep);

/// What one run measured.
struct run_figures {
    std::string error;                     ///< why the run could not be measured, if it could not
    double wall_seconds = 0;               ///< the time CPU was measured over
    double cpu_per_second = 0;             ///< CPU seconds the process used a wall second
    std::vector<double> frame_ms;          ///< the time of each frame after the first second
    std::vector<std::size_t> shown;        ///< what each showed: the game's step, the tape's frame
    double frame_ms_median = 0;            ///< of frame_ms
    double frame_ms_p99 = 0;               ///< of frame_ms
    double log_seconds = 0;                ///< the time the frame log spans
    std::size_t frames = 0;                ///< frames presented
    double frames_per_second = 0;          ///< over the measured frames
    std::size_t long_frames = 0;           ///< measured frames over 1.5 times the median
    double steps_per_second = 0;           ///< the game's steps over the whole log
    std::size_t frames_without_step = 0;   ///< the game's frames that ran no step
    std::size_t frames_with_two_steps = 0; ///< and those that ran two or more
    std::vector<double> rss_mb;            ///< resident memory, sampled each second measured
};

/// How a program is to be run.
struct run_setup {
    bool busy = true;              ///< the game: the busy script; else left alone on the title
    bool free = false;             ///< nothing waits for the display, nor a cap unless asked
    std::optional<double> fps_cap; ///< a frame cap asked for
    double display_hz = 0;         ///< a display of this rate whose presents wait (0: the real)
    std::string tape;              ///< the game: record its frames here; the bare one: play it
    int x = -1;                    ///< the window's left edge (-1: centred)
};

/// A program to run: its command line, what it adds to the environment, its frame log.
struct program {
    std::vector<std::string> args;          ///< the program and its arguments
    std::map<std::string, std::string> env; ///< settings added to the environment
    std::filesystem::path log;              ///< where its frame log goes
};

/// The game set up so; `tag` names its log and data folder.
program game_program(const run_paths& paths, const run_setup& s, const std::string& tag);

/// The bare program set up so, for `seconds` of frames: a tape played back, or a clear and
/// present without one.
program bare_program(const run_paths& paths, const run_setup& s, double seconds,
                     const std::string& tag);

/// Runs programs side by side for the warm-up and `seconds` more, measuring each one's CPU
/// and memory over the same seconds, then ends them and reads their frame logs.
std::vector<run_figures> run_together(const std::vector<program>& programs, double seconds);

/// Milliseconds from starting the program to its first presented frame; nothing when it did
/// not present within 30 seconds.
std::optional<double> time_to_first_present(const run_paths& paths, program p);

/// What each frame of a tape drew, and the step the game had reached when it recorded it.
struct tape_frames {
    std::vector<std::size_t> step;   ///< the game's steps up to each frame, from frame 1
    std::vector<std::size_t> pieces; ///< quads and texts each frame drew
};

/// Reads a tape and the frame log the game wrote while recording it.
tape_frames read_tape_frames(const std::filesystem::path& tape,
                             const std::filesystem::path& game_log);

/// The frame log's figures.
void read_frame_log(const std::filesystem::path& log, const std::string& who, run_figures& r);

/// The median of some values (0 when there are none).
double median(std::vector<double> v);

} // namespace gyre::frames
