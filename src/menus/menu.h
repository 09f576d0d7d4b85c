#pragma once
// The menus as a small state machine of their own: the pause and options page, the controls
// page with its rebinding, and the countdown back into a run. They read menu moves and change
// the options and controls they are given; the session stores and applies what changed.
#include "settings/controls.h"
#include "settings/moves.h"
#include "settings/options.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace gyre {

/// Which page shows.
enum class menu_page : std::uint8_t {
    closed,        ///< no menu
    main,          ///< "Paused" in a run, "Options" on the title: resume, options, controls, quit
    controls,      ///< the keys of each action
    capture,       ///< waiting for the key of one place of the controls page
    countdown,     ///< the run comes back after a short count
    boards,        ///< the online boards: on or off, the server, the name, deleting the runs
    boards_name,   ///< a name being typed for the boards
    boards_delete, ///< "Delete my runs" waiting to be confirmed
};

/// The rows of the main page, top to bottom: Resume, one row for each option in the order of
/// their rows, then Controls, Online boards, Stats and Quit.
enum class main_row : std::uint8_t {
    resume,
    first_option,
    controls = first_option + option_count,
    boards,
    stats,
    quit,
    count
};

/// The rows of the Online boards page, top to bottom.
enum class boards_row : std::uint8_t { enabled, service, name, remove, back, count };
/// The rows of the confirmation of "Delete my runs".
enum class delete_row : std::uint8_t { confirm, keep, count };

/// What the Online boards page shows of the boards as they stand.
struct boards_page_info {
    bool available = false; ///< the game has a way to the boards (a data folder, not the web)
    bool on = false;        ///< the boards are on
    std::string service;    ///< the server's address, empty when none is set
    std::string name;       ///< the player's name, empty when none is chosen yet
    std::string status;     ///< how they stand, in one line
};

/// The row of the main page that sets an option.
constexpr main_row row_of(option o) {
    return static_cast<main_row>(static_cast<int>(main_row::first_option) + static_cast<int>(o));
}

/// The rows of the controls page, top to bottom: one per action, then two more.
enum class controls_row : std::uint8_t { left, right, pause, start, reset, back, count };

/// How many rows the main page has.
inline constexpr int main_rows = static_cast<int>(main_row::count);
/// How many rows the Online boards page has.
inline constexpr int boards_rows = static_cast<int>(boards_row::count);
/// How many rows the confirmation of "Delete my runs" has.
inline constexpr int delete_rows = static_cast<int>(delete_row::count);
/// The longest name typed, in bytes of UTF-8 (the boards take 16 characters).
inline constexpr std::size_t longest_typed_name = 64;
/// How many rows the controls page has.
inline constexpr int controls_rows = static_cast<int>(controls_row::count);

/// An action's name as the menus write it: "Left".
const char* action_label(action a);

/// The option a row of the main page sets, if it sets one.
std::optional<option> option_of(main_row r);

/// Ticks of the countdown from the choice to resume until the run steps again.
inline constexpr int countdown_ticks = 60;
/// Ticks a note on the controls page stays.
inline constexpr int note_ticks = 150;
/// How far one move changes a level.
inline constexpr int level_step = 10;

/// What one tick of the menus changed, for the session to store and apply.
struct menu_outcome {
    std::array<bool, option_count> options_changed{}; ///< by option
    bool controls_changed = false;                    ///< a key was bound, cleared or reset
    bool resumed = false;                             ///< the countdown ran out: step again
    bool quit = false;                                ///< the player chose Quit
    bool stats = false;                               ///< the player chose Stats
    std::optional<bool> boards_on;                    ///< the boards were turned on or off
    std::optional<std::string> boards_name;           ///< a name was typed and kept
    bool boards_made_up_name = false;                 ///< a made-up name was asked for
    bool boards_delete = false;                       ///< "Delete my runs" was confirmed
    /// Whether any option changed.
    bool any_option() const {
        for (bool b : options_changed)
            if (b) return true;
        return false;
    }
};

/// The menus' state: the page, the focus, the place being rebound, the countdown.
class menu {
  public:
    /// The page that shows.
    menu_page page() const { return page_; }
    /// Whether a menu takes the input (every page but closed).
    bool open() const { return page_ != menu_page::closed; }
    /// Whether the menu stands over a paused run rather than the running title.
    bool over_pause() const { return over_pause_; }
    /// The focused row of the page (main_row or controls_row).
    int focus() const { return focus_; }
    /// The focused place (0 or 1) of a controls row.
    std::size_t place() const { return place_; }
    /// Ticks left of the countdown.
    int countdown_left() const { return countdown_; }
    /// The note shown on the controls page or the Online boards page, if any.
    const std::string& note() const { return note_; }
    /// The boards as the Online boards page shows them.
    const boards_page_info& boards() const { return boards_; }
    /// Sets what the Online boards page shows.
    void set_boards(boards_page_info b) { boards_ = std::move(b); }
    /// The name being typed on the Online boards page.
    const std::string& typed_name() const { return typed_; }
    /// Says a line on the page that shows, for a while.
    void tell(std::string text) { say(std::move(text)); }

    /// Opens the main page: over a paused run, or over the running title.
    void open_main(bool over_pause);
    /// Shuts every page at once (the run ended or the title menu closed).
    void close();
    /// Back to the main page of a pause from a countdown (the window lost the focus).
    void hold();

    /// One tick of the menus; `options` and `keys` change in place. The pointer is read
    /// against the pages laid out in an overlay of `width` by `height` units.
    menu_outcome update(const menu_moves& m, game_options& options, controls& keys,
                        const key_names& names, double width, double height);

  private:
    menu_outcome update_main(const menu_moves& m, game_options& options,
                             const struct page_layout& layout, int pointed);
    menu_outcome update_controls(const menu_moves& m, controls& keys, int pointed,
                                 std::size_t pointed_place);
    menu_outcome update_capture(const menu_moves& m, controls& keys, const key_names& names);
    menu_outcome update_boards(const menu_moves& m, int pointed);
    menu_outcome update_boards_name(const menu_moves& m);
    menu_outcome update_boards_delete(const menu_moves& m, int pointed);
    void choose_boards(boards_row r, menu_outcome& out);
    void choose_main(main_row r, int direction, game_options& options, menu_outcome& out);
    void say(std::string text);

    menu_page page_ = menu_page::closed;
    bool over_pause_ = false;
    int focus_ = 0;
    std::size_t place_ = 0;
    int countdown_ = 0;
    int pressed_row_ = -1;
    std::size_t pressed_place_ = 0;
    std::string note_;
    int note_left_ = 0;
    boards_page_info boards_;
    std::string typed_;
};

} // namespace gyre
