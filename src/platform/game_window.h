#pragma once
// The windowed game: the fixed-step loop, input from SDL, and the picture.
#include "attacks/pack.h"
#include "core/ports.h"
#include "core/result.h"
#include "menus/boards_port.h"
#include "replay/replay.h"
#include "scripts/input_script.h"
#include "sound/synth.h"
#include "sound/synth_music.h"
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gyre {

/// How the windowed game starts.
struct window_options {
    std::optional<std::uint64_t> seed;             ///< a fixed seed instead of the clock
    std::optional<std::filesystem::path> data_dir; ///< folder of the settings file, if any
    /// Folder of the run history, when not the data folder: the per-user state folder.
    std::optional<std::filesystem::path> history_dir;
    std::string no_data_dir; ///< why there is none: said once, at the first save or run's end
    bool fullscreen = false; ///< start in fullscreen
    bool windowed = false;   ///< start in a window, whatever the fullscreen option says
    /// The desktop's pictures folder, where F12 saves screenshots (in its folder gyre).
    std::optional<std::filesystem::path> pictures_dir;
    std::optional<std::filesystem::path> home; ///< the home folder, shown as ~ in notes
    std::optional<std::string> only_attack;    ///< practice mode
    std::shared_ptr<const pack> played;        ///< the pack played; null for the built-in
    /// The pack played has no verdict yet: the built-in game's title shows while it is
    /// checked, with a bar, and the pack plays once it passes.
    bool check_played = false;
    /// The file of the pack played, when it has one: practising one of its attacks, a saved
    /// change reloads it.
    std::optional<std::filesystem::path> pack_file;
    bool autopilot = false;      ///< the survival search steers the marker
    std::string version;         ///< the game's version, written into replays
    std::optional<replay> watch; ///< a replay to watch instead of playing
    /// For tests: stop after this many ticks, paused or not (0: never).
    std::uint64_t exit_after_steps = 0;
    std::filesystem::path window_shot; ///< for tests: the window's picture at the last step
    std::filesystem::path window_text; ///< for tests: every line of text shown
    /// At most this many frames a second (0: no cap); unset, the display's refresh where
    /// presents do not wait for it.
    std::optional<double> fps_cap;
    std::vector<script_event> input;   ///< an input script, played alongside the player's input
    std::ostream* frame_log = nullptr; ///< where a line per presented frame goes, if anywhere
    /// The sounds, still being made while the window opens.
    std::future<std::vector<sound_buffer>> sounds;
    /// The music bed, made after the sounds and brought in whenever it is ready.
    std::future<music_bed> bed;
    /// The online boards, when the game has them; they outlive the window.
    boards_port* boards = nullptr;
};

/// Runs the game in a window until it quits; fails when the window cannot be opened or drawn.
result<void> run_window(window_options o);

} // namespace gyre
