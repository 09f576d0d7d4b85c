#pragma once
// One windowed game, frame by frame: the window keeps SDL, the events and the frame, and
// plays the game the builder makes for it, recorded, with the window's front around it, or
// a replay watched in its place.
#include "attacks/pack_library.h"
#include "core/frame.h"
#include "core/ports.h"
#include "core/result.h"
#include "core/sounds.h"
#include "core/tick_input.h"
#include "headless/window_script.h"
#include "menus/boards_port.h"
#include "pacing/frame_log.h"
#include "pacing/frame_pacer.h"
#include "platform/clock_seed.h"
#include "platform/frame_driver.h"
#include "platform/game_front.h"
#include "platform/game_window.h"
#include "platform/input_collector.h"
#include "platform/sdl_handles.h"
#include "platform/sdl_key_names.h"
#include "platform/web_worker.h"
#include "platform/window_desk.h"
#include "platform/window_music.h"
#include "platform/window_setup.h"
#include "platform/window_watch.h"
#include "presentation/blend.h"
#include "presentation/frame_text.h"
#include "session/play_stack.h"
#include "settings/no_folder_notice.h"
#include "settings/window_place.h"
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gyre {

class sdl_audio;

/// One windowed game, frame by frame, from its first step until it quits.
class window_game {
  public:
    /// Plays in the window of `s`: its sounds on `sound` (through `audio`, the device, when
    /// there is one), its settings in `storage`, the bed taken from `o`.
    window_game(window_session& s, sound_port& sound, sdl_audio* audio, storage_port& storage,
                std::shared_ptr<no_folder_notice> none, window_options& o, bool fullscreen,
                const window_place& stored_place);

    /// The soonest the next frame may start, as the frame cap lets it; under a still Stats
    /// page, no sooner than the next tick, unless an event comes first.
    std::int64_t next_start(std::int64_t now);

    /// One frame, until the window closes or the game quits (false): it runs the ticks the
    /// step clock plans and glides as far as the clock says.
    result<bool> run_frame(std::int64_t start);

    /// What the page may show of the game as it stands.
    page_state state() const;

    /// The frame's spare time, until the clock reads `until`: a demo's copy steps ahead.
    void spare_time(std::int64_t until);

    /// The pack chosen on the Packs page, if one was since the last call: the window plays it.
    std::optional<pack_entry> take_pack_asked() { return std::exchange(pack_asked_, {}); }
    /// The attack chosen on the Practice page, if one was since the last call.
    std::optional<std::string> take_practice_asked() { return std::exchange(practice_asked_, {}); }
    /// Leaves this game for another pack's: its record and the window's place kept, and what
    /// it has not yet taken of the bed handed on.
    std::future<music_bed> leave();
    /// Whether the window is fullscreen now.
    bool fullscreen() const { return fullscreen_; }
    /// Whether the title stands free: no run, no page, no replay over it.
    bool title_free_now();
    /// Why the practised pack, saved again, does not reload, over the paused field.
    void show_reload_refused(std::string file, std::vector<std::string> errors) {
        front_.show_reload_refused(std::move(file), std::move(errors));
    }
    /// The check of a pack asked for, on the title.
    void show_check(std::string name, double progress) {
        front_.show_check(std::move(name), progress);
    }
    /// The check shown ended, with why the pack does not play, if it does not.
    void check_ended(std::string note) { front_.check_ended(std::move(note)); }

  private:
    // The game the window plays: the world on the front's settings and seeds, its cues
    // through the speakers, and an idle title's demos, their cues through the same speakers.
    play_plan play_of(const window_options& o, sound_port& sound);

    // One frame: it runs the ticks the step clock plans and glides as far as the clock says;
    // false once the window closes or the game quits.
    result<bool> frame_at(std::int64_t start);

    // The events since the last frame; false when the window was closed.
    bool take_events();

    // A run for a board chosen on the title, started at once: in a world begun afresh from
    // its ticket's seed, so that its replay holds that run alone; with no ticket to be had,
    // a run as any, kept here alone.
    void begin_board_run(board_for b);

    // What the boards said, for the title, the run's summary and the Online boards page.
    void follow_boards();

    // What the Online boards page asked in the tick.
    void follow_boards_page();

    // Turns fullscreen on or off, and measures the display anew.
    void set_fullscreen(bool on);

    // Another display, or another mode of it, is measured and tried anew; a window dragged
    // about on the same one is not.
    void look_at_display(bool anyway);

    // Fits the picture to the display as it stands, drawing the artwork anew if it changed.
    result<void> fit_display();

    // A point in the window's own units in display pixels, which a high-density display
    // counts apart.
    vec2 window_to_display(int x, int y) const;

    // The pointer in display pixels.
    vec2 pointer_px() const;

    // Whether the title's own keys and links are free: no menu of the session takes them, and
    // no demo plays over the title (the first key or click is the demo's, to leave it).
    bool title_free() const;

    // The ticks the clock planned for this frame, none past the last a test asked for, each
    // a step of the world unless the game is paused, or the steps of the replay watched;
    // false when the game quit in one.
    bool run_ticks(int ticks);

    // The music follows the world step by step, or the demo while one shows; the audio thread
    // plays it in time.
    void follow_music(bool stepped);

    // The picture of the frame: the replay's, or the play's with the menus and the front
    // over it; the window's note on top, but never in a screenshot.
    void render(double between_steps);

    // The pointer hidden while a run plays and the mouse rests; the screensaver held off only
    // while a run or a replay plays.
    void follow_desktop();

    // The window's place, kept when the player changed it: a window opened and left where
    // it opened writes nothing, and watching a replay asked for never writes.
    void keep_place();

    // The tick a test counts to: the replay's step while one plays.
    std::uint64_t ticks_shown();

    // What the tick asks of the platform: the audio held in a pause, a rumble at a death,
    // the window as the fullscreen option says, the Stats page the menu asked for.
    void follow_session();

    // Members are made in this order and go in the reverse one. Where the order matters it
    // is said: what a member works through is made before it and outlives it.
    window_session& s_;
    const window_options& o_;
    sdl_audio* audio_;
    window_music music_; // plays on audio_, which the window's run keeps
    window_watch watch_;
    std::optional<sdl_subsystem> pads_subsystem_ = open_pads(); // before the input, its pads
    storage_port& storage_;
    clock_seed seeds_;
    recording_sound cues_; // passes every sound on, and tells the presentation the step's cues
    game_front front_;     // on storage_ and seeds_; the world keeps its settings and seeds there
    sdl_key_names names_;
    std::unique_ptr<demo_steering> steering_ = open_demo_steering(); // the web's demo copies
    play_stack stack_; // on everything above it: cues_, front_, storage_, names_, steering_
    input_collector input_;
    std::optional<window_script> script_;
    display_info display_;
    frame_pacer pacer_; // made from display_'s refresh
    std::optional<frame_log> log_;
    std::optional<shown_text> text_seen_; // the lines shown, for --window-text
    frame_glide glide_;
    frame shown_;
    bool fullscreen_;
    window_desk desk_;
    bool events_ = false;         // whether the frame took any event
    bool stats_drawn_ = false;    // whether the last frame drawn showed the Stats page
    int unshown_steps_ = 0;       // ticks run since the last frame presented, in frames not drawn
    std::int64_t idle_until_ = 0; // under a still Stats page, the next frame's soonest start
    bool audio_paused_ = false;
    std::optional<pack_entry> pack_asked_;      // chosen on the Packs page, for the window to play
    std::optional<std::string> practice_asked_; // chosen on the Practice page, to practise
    bool press_start_ = false; // a board run chosen on the title starts in the next tick
    tick_input started_;       // that tick's input, the start pressed
    std::uint64_t frames_shown_ = 0;
    int display_w_ = 0;
    int display_h_ = 0;
};

} // namespace gyre
