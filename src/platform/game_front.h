#pragma once
// What the window adds around the play: recording every play and keeping its runs, the title's
// links, the Stats page, and watching a replay in place of the play.
#include "core/frame.h"
#include "core/input.h"
#include "core/ports.h"
#include "core/tick_input.h"
#include "menus/boards_port.h"
#include "menus/practice_page.h"
#include "menus/reload_notice.h"
#include "menus/stats_page.h"
#include "menus/title_links.h"
#include "presentation/pad_glyphs.h"
#include "replay/archive.h"
#include "replay/play_recorder.h"
#include "replay/replay_viewer.h"
#include "session/packs_shelf.h"
#include "settings/controls.h"
#include "settings/moves.h"
#include <SDL.h>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace gyre {

class world;

/// The window's own state around the world it plays: the recorder and the archive of the
/// play, the links and the Stats page over the title, and a replay being watched.
class game_front {
  public:
    /// Around a game whose settings are `storage` and whose seeds come from `seeds`; runs are
    /// kept in `folders`, or nowhere without them (`none` says so, if the settings have not
    /// already, when the first run ends); replays play their sounds through `sound`.
    game_front(const std::optional<run_folders>& folders, std::shared_ptr<no_folder_notice> none,
               std::string version, std::optional<std::string> only_attack, storage_port& storage,
               seed_port& seeds, sound_port& sound);
    /// Waits for the files of the last run to be written.
    ~game_front();
    game_front(const game_front&) = delete;
    game_front& operator=(const game_front&) = delete;

    /// The storage and seeds the world is to be given.
    storage_port& storage() { return recorder_.storage(); }
    /// The seeds the world is to be given.
    seed_port& seeds() { return recorder_.seeds(); }

    /// After the world's first start.
    void world_began(world& w);
    /// After each step of the world, with its input: a run that ended is kept, its files
    /// written on a thread of their own so that the hit never stalls a frame.
    void after_step(world& w, const input_frame& in);
    /// Waits until the runs that ended are all written.
    void flush();

    /// Whether the world stands still: the Stats page shows or a replay plays.
    bool holding_world() const { return page_shown() || viewer_ != nullptr; }
    /// Whether the Stats page shows.
    bool stats_shown() const { return stats_.has_value(); }
    /// One tick of the Stats page with the menu moves of its input: a step back (B, Escape,
    /// the pause keys), a choice (A, Enter, the start keys) or a click closes it.
    void answer_stats(const menu_moves& m);
    /// Whether the Stats page or the Packs page shows.
    bool page_shown() const {
        return stats_.has_value() || packs_.has_value() || practice_page_.has_value() ||
               reload_refused_.has_value();
    }
    /// One tick of the page that shows with the menu moves of its input.
    void answer_page(const menu_moves& m);
    /// Opens the Packs page.
    void open_packs();
    /// Shows over the paused field why the practised pack's file, saved again, does not reload.
    void show_reload_refused(std::string file, std::vector<std::string> errors) {
        reload_refused_.emplace(std::move(file), std::move(errors));
    }
    /// Whether that notice shows.
    bool reload_refused() const { return reload_refused_.has_value(); }
    /// Opens the Practice page over the attacks of the pack `w` plays.
    void open_practice(world& w);
    /// The attack the player chose on the Practice page since the last call, if one.
    std::optional<std::string> take_practice_asked() { return std::exchange(practice_asked_, {}); }
    /// The pack the player chose to play on the Packs page since the last call, if one.
    std::optional<pack_entry> take_pack_asked() { return std::exchange(pack_asked_, {}); }
    /// Shows on the title the check of a pack asked for, this far on (0 to 1).
    void show_check(std::string name, double progress) {
        checking_ = std::move(name);
        check_progress_ = progress;
    }
    /// The check shown ended; `note`, if any, says on the title why the pack does not play.
    void check_ended(std::string note) {
        checking_.clear();
        check_note_ = std::move(note);
    }
    /// Names the pack played on the title (empty: the built-in game, named by the title).
    void set_pack_name(std::string name) { pack_name_ = std::move(name); }
    /// Shows folders under `home` from ~.
    void set_home(std::optional<std::filesystem::path> home) { home_ = std::move(home); }
    /// The replay being watched, if one is.
    replay_viewer* viewer() { return viewer_.get(); }
    /// Whether a replay is watched.
    bool watching() const { return viewer_ != nullptr; }

    /// Starts watching a replay in place of the play.
    void watch(replay r);
    /// Stops watching; the play's sound comes back as the world had it.
    void stop_watching(world& w);

    /// Takes an event before the game's input does; true when it was the front's own. `px` is
    /// a mouse event's place in display pixels; `fit` is where the view shows; `title_free`
    /// whether no menu stands over the title; a key that `keys` binds to an action is the
    /// action's, not the front's. On the free title S or a pad's X opens the Stats page, and
    /// K or a press of a pad's left stick the Packs page, W or a pad's Y watches the record run.
    /// While a replay plays, F or a pad's A speeds it up and Escape, a pause key or a pad's B
    /// leaves it; under the Stats page every event goes on to the ticks, which answer_stats()
    /// reads.
    bool take_event(const SDL_Event& e, world& w, vec2 px, const fit_rect& fit, bool title_free,
                    const controls& keys);

    /// Opens the Stats page.
    void open_stats(world& w);
    /// Places the title's links for the fixed view, or for the turning one.
    void set_fixed_view(bool on) { fixed_view_ = on; }
    /// Shows the links' keys as the pad's buttons, or as the keyboard's.
    void set_device(prompt_device d) { device_ = d; }

    /// Adds the front's pictures over the game's: the Stats page, or the title's links when
    /// the title is free.
    void draw(world& w, frame& f, bool title_free) const;

    /// Plays with the online boards through `boards` (none: without them).
    void set_boards(boards_port* boards) { boards_ = boards; }
    /// Takes in what the boards said since the last frame.
    void follow_boards();
    /// Reads the title's keys for the boards in a tick's input: 1 or the pad's left bumper for
    /// Daily, 2 or its right bumper for All time.
    void answer_title(const tick_input& in, world& w, bool title_free, const controls& keys);
    /// The board the player chose on the title since the last call, if one: the window begins
    /// its run.
    std::optional<board_for> take_board_asked() { return std::exchange(board_asked_, {}); }
    /// A board run begins, in a world begun afresh from its ticket's seed.
    void board_run_began(const board_ticket& t);
    /// No ticket could be had for a board: the run is played and kept here alone, as any.
    void board_unreachable(board_for b);
    /// The line under the summary of the run that ended: its place on the boards, if it was
    /// a board run.
    std::string standing() const;
    /// Whether the Stats page changed since the last call without an event: an answer came.
    bool take_stats_changed() { return std::exchange(stats_changed_, false); }

  private:
    void take_written();
    void show_tab(int tab);
    void watch_line();
    void watch_best();
    void look_for_best();
    title_links_view links() const;

    std::optional<run_folders> folders_;
    storage_port& settings_;
    sound_port& sound_;
    bool practice_ = false;                  // practice mode: no board runs
    std::optional<std::string> only_attack_; // the attack practised now, if any
    play_recorder recorder_;
    play_archive archive_;
    std::future<void> writing_; // the files of the last run that ended, being written
    bool best_may_change_ = false;
    std::optional<int> best_score_;
    std::optional<title_link> pressed_link_;
    std::optional<stats_view> stats_;
    std::optional<packs_shelf> packs_;     // the Packs page, while it shows
    std::optional<pack_entry> pack_asked_; // chosen there, for the window to play
    std::optional<std::pair<std::string, std::vector<std::string>>> reload_refused_;
    std::optional<practice_view> practice_page_; // the Practice page, while it shows
    std::optional<std::string> practice_asked_;  // chosen there, for the window to practise
    std::optional<std::filesystem::path> home_;
    std::string pack_name_; // the pack played, when not the built-in game
    std::string checking_;  // the pack asked for, being checked
    double check_progress_ = 0;
    std::string check_note_; // why the pack asked for does not play
    std::unique_ptr<replay_viewer> viewer_;
    bool watching_best_ = false; // the viewer plays the record run's replay
    std::string note_;
    bool fixed_view_ = false;
    boards_port* boards_ = nullptr;         // the online boards, when the game has them
    std::optional<board_for> board_asked_;  // chosen on the title, for the window to begin
    std::optional<board_ticket> board_run_; // the ticket of the board run under way
    std::string standing_ticket_;           // the ticket of the board run that ended last
    std::string board_note_;                // the boards' line on the title
    bool stats_changed_ = false;            // an answer changed the Stats page
    prompt_device device_ = prompt_device::keys;
};

} // namespace gyre
