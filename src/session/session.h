#pragma once
// A game as the player meets it, around the world: each tick of the loop the controls turn
// the devices' input into the world's, the menus take it while they are open, and the world
// steps unless the game is paused. A pause is the loop not stepping the world, never a flag
// the world reads. The picture adds what the options change in the drawing and the menus.
#include "core/frame.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/ports.h"
#include "core/sounds.h"
#include "core/tick_input.h"
#include "effects/presenter.h"
#include "menus/menu.h"
#include "session/attract.h"
#include "session/world_view.h"
#include "settings/controls.h"
#include "settings/moves.h"
#include "settings/options.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace gyre {

class world;

/// What a session works with; all must outlive it.
struct session_services {
    world& game;            ///< the world it steps
    storage_port& storage;  ///< where options and controls are stored
    recording_sound& sound; ///< the world's sounds: each step's cues, and where volumes go
    const key_names& names; ///< the names of keys, to read and show the controls
    std::ostream* warnings; ///< where unreadable settings are reported, if anywhere
};

/// The world input of a tick by the player's controls: steering from the keys of left and
/// right, the d-pad and the stick; start from its keys and the pad's A; R, C and Backspace
/// from their own keys; the mouse as it is.
input_frame world_input(const tick_input& in, const controls& keys);

/// Runs the game tick by tick: menus, pauses and the world's steps.
class game_session {
  public:
    /// Reads the options and controls from storage (reporting unreadable ones) and sets the
    /// volumes they give.
    explicit game_session(session_services s);

    /// One tick: the world steps, unless the game is paused or a demo shows; true when it
    /// stepped.
    bool tick(const tick_input& in);
    /// A tick in which a page over the whole game (the window's Stats page) holds it: counted
    /// as any tick, the game stands paused and none of its keys or menus act; the menu moves
    /// of the tick's input, for the page to answer (B, Escape and the pause keys go back).
    menu_moves hold_tick(const tick_input& in);
    /// Lets an idle title play demos from now on.
    void enable_attract(attract_services s);
    /// Something that steers in the player's place: it sees the input of every step the
    /// world takes, just before it, and gives the input the world steps with.
    void set_steering(std::function<input_frame(world&, const input_frame&)> steer) {
        steer_ = std::move(steer);
    }

    /// Whether the game stood paused in the last tick: the world stood still and no demo
    /// played.
    bool paused() const { return paused_; }
    /// Whether the last tick showed a demo, the world standing still behind it.
    bool demo_shown() const { return demo_shown_; }
    /// The demo's world while one shows (until the tick after its last), else null.
    world* demo_world();
    /// The same, to look at.
    const world* demo_world() const;
    /// The attract mode, when demos are enabled.
    const attract_mode* attract() const { return attract_ ? &*attract_ : nullptr; }
    /// Work for the frames' spare time, while `time_left` says there is some: a demo's
    /// steered copy stepping ahead, where there are no threads to do it.
    void work_ahead(const std::function<bool()>& time_left) {
        if (attract_) attract_->work_ahead(time_left);
    }
    /// Ticks run so far.
    std::uint64_t ticks() const { return ticks_; }
    /// Whether the game should end: Quit was chosen, Backspace pressed, or the world asked.
    bool quit_requested() const;
    /// Whether a run is on: its clock runs, paused or not.
    bool in_run() const;
    /// Whether a run ended at a hit in the last tick.
    bool run_ended() const { return run_ended_; }
    /// Whether the menu's Stats was chosen in the last tick, for the window to show the page.
    bool stats_asked() const { return stats_asked_; }
    /// The input the world stepped with in the last tick that stepped it: after the controls,
    /// the menus and any steering, exactly what reached the world (what a replay keeps).
    const input_frame& last_input() const { return last_input_; }

    /// The device the prompts speak of: the one the player touched last, the keyboard and
    /// mouse until a pad is.
    prompt_device device() const { return device_; }
    /// The menus.
    const class menu& menus() const { return menu_; }
    /// The options as they stand.
    const game_options& options() const { return options_; }
    /// The controls as they stand.
    const controls& keys() const { return keys_; }
    /// Sets the fullscreen option from the window's own key (stored) or from the command
    /// line (for this time only).
    void set_fullscreen(bool on, bool store);

    /// The world's picture as the player sees it (the demo's while one shows): through the
    /// presentation pass, flashes toned down and the view fixed when the options say so,
    /// without the menus.
    const frame& scene() const;
    /// Draws what stands over the scene whether or not the world steps: the controls card,
    /// the menus and the session's marks (the start key by the hint, the countdown), or the
    /// label of a demo.
    void draw_menus(frame& f) const;
    /// The presentation pass.
    const presenter& presentation() const { return view_.pass(); }
    /// What the Online boards page shows of the boards.
    void set_boards(boards_page_info b) { menu_.set_boards(std::move(b)); }
    /// Says a line on the page that shows.
    void tell(std::string line) { menu_.tell(std::move(line)); }
    /// What the Online boards page asked of the boards in the last tick (the on or off is
    /// stored already).
    const menu_outcome& boards_asked() const { return boards_asked_; }
    /// The line under the summary of the run that ended: its place on the online boards.
    void set_standing(std::string line) { view_.pass().set_standing(std::move(line)); }
    /// The scene with the menus over it.
    frame picture() const;

  private:
    void store(const menu_outcome& out, const controls& before);
    void apply_volumes();
    bool show_demo(const tick_input& in);
    void note_device(const tick_input& in);
    void show_controls();

    session_services s_;
    std::function<input_frame(world&, const input_frame&)> steer_;
    game_options options_;
    controls keys_;
    menu menu_;
    move_reader moves_;
    world_view view_;
    std::optional<attract_mode> attract_;
    std::optional<world_view> demo_view_; // the picture of the demo that shows
    std::uint64_t demo_viewed_ = 0;       // which demo it shows, by the count of demos
    prompt_device device_ = prompt_device::keys;
    bool stick_was_pushed_ = false; // in the tick before
    bool paused_ = false;
    bool demo_shown_ = false;
    bool quit_ = false;
    bool run_ended_ = false;
    bool stats_asked_ = false;
    menu_outcome boards_asked_;
    input_frame last_input_;
    bool swallow_button_ = false;
    std::uint64_t ticks_ = 0;
};

} // namespace gyre
