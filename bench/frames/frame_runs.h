#pragma once
// The runs of the frame benchmark: the game and the bare program as child processes under the
// same display, their frame logs and the CPU they used.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gyre::frames {

/// Seconds each run is given to start before anything is measured.
inline constexpr double warm_up_seconds = 3;

/// Where the programs, the script and the logs are.
struct run_paths {
    std::filesystem::path game;   ///< the game's program
    std::filesystem::path bare;   ///< the bare program
    std::filesystem::path script; ///< the busy run's input script
    std::filesystem::path work;   ///< logs and data folders
};

/// The programs built beside this one, logs in `keep` (a fresh temporary folder if empty).
run_paths default_paths(const std::filesystem::path& keep);

/// What the game's frames of the busy run draw.
struct frame_content {
    int busiest_quads = 0;          ///< pieces of artwork the busiest frame shows
    double busiest_size = 0;        ///< their mean side in window pixels
    double mean_quads = 0;          ///< pieces an average frame shows
    double mean_size = 0;           ///< the side that gives them the average frame's area
    std::vector<int> quads_by_step; ///< pieces shown at each step, from step 1 at index 0
};

/// Plays the busy run headless: the busiest frame of its first `busiest_seconds` of steps,
/// and the average frame of its first `mean_seconds`.
frame_content find_frame_content(const run_paths& paths, double busiest_seconds,
                                 double mean_seconds);

/// What one run measured.
struct run_figures {
    std::string error;                     ///< why the run could not be measured, if it could not
    double wall_seconds = 0;               ///< the time CPU was measured over
    double cpu_per_second = 0;             ///< CPU seconds the process used a wall second
    std::vector<double> frame_ms;          ///< the time of each frame after the first second
    std::vector<std::size_t> step_of;      ///< the step each of those frames showed (the game's)
    double frame_ms_median = 0;            ///< of frame_ms
    double frame_ms_p99 = 0;               ///< of frame_ms
    double log_seconds = 0;                ///< the time the frame log spans
    std::size_t frames = 0;                ///< frames presented
    double steps_per_second = 0;           ///< the game's steps over the whole log
    std::size_t frames_without_step = 0;   ///< the game's frames that ran no step
    std::size_t frames_with_two_steps = 0; ///< and those that ran two or more
    double busiest_ms_median = 0;          ///< the game's busiest frames, when asked for
};

/// A program to run: its command line, what it adds to the environment, its frame log.
struct program {
    std::vector<std::string> args;          ///< the program and its arguments
    std::map<std::string, std::string> env; ///< settings added to the environment
    std::filesystem::path log;              ///< where its frame log goes
};

/// The game on the busy run, at the display's refresh or with nothing waiting for it (and no
/// frame cap); `tag` names its log and data folder.
program game_program(const run_paths& paths, bool vsync, const std::string& tag);

/// The bare program drawing `quads` quads of `quad_size` pixels (none: clear and present),
/// its window's left edge at `x` (-1: centred).
program bare_program(const run_paths& paths, bool vsync, int quads, double quad_size, int x,
                     const std::string& tag);

/// Runs programs side by side for the warm-up and `seconds` more, measuring each one's CPU
/// over the same seconds, then ends them and reads their frame logs.
std::vector<run_figures> run_together(const std::vector<program>& programs, double seconds);

/// Runs one program so.
run_figures run_alone(const program& p, double seconds);

/// The median time of the game's frames that drew nine tenths of the busiest frame or more.
double busiest_frames_median(const run_figures& game, const frame_content& content);

} // namespace gyre::frames
