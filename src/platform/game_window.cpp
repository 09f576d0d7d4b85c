#include "platform/game_window.h"
#include "attacks/catalogue.h"
#include "attacks/pack_verdicts.h"
#include "core/field.h"
#include "core/warning.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "headless/window_script.h"
#include "music/music_director.h"
#include "pacing/frame_log.h"
#include "pacing/frame_pacer.h"
#include "platform/audio.h"
#include "platform/frame_driver.h"
#include "platform/frame_wait.h"
#include "platform/game_front.h"
#include "platform/input_collector.h"
#include "platform/screenshot.h"
#include "platform/sdl_handles.h"
#include "platform/sdl_key_names.h"
#include "platform/web_worker.h"
#include "platform/window_desk.h"
#include "platform/window_setup.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "presentation/blend.h"
#include "replay/replay_check.h"
#include "search/autopilot.h"
#include "session/pack_switch.h"
#include "session/session.h"
#include "settings/options.h"
#include "settings/pack_records.h"
#include "settings/settings_file.h"
#include <algorithm>
#include <chrono>
#include <iostream>

namespace gyre {

namespace {

// Seeds from the clock unless the command line fixed one, or a board run's ticket gave the
// next world's.
class clock_seed final : public seed_port {
  public:
    explicit clock_seed(std::optional<std::uint64_t> fixed) : fixed_(fixed) {}
    // The next world begins from this seed, the ones after it as before.
    void next(std::uint64_t s) { next_ = s; }
    std::uint64_t seed() override {
        if (next_) return *std::exchange(next_, std::nullopt);
        if (fixed_) return *fixed_;
        return static_cast<std::uint64_t>(
                   std::chrono::system_clock::now().time_since_epoch().count()) ^
               SDL_GetPerformanceCounter();
    }

  private:
    std::optional<std::uint64_t> fixed_;
    std::optional<std::uint64_t> next_;
};

// Where the window keeps its runs: the data folder, the history apart where the per-user
// folders part them.
std::optional<run_folders> folders_of(const window_options& o) {
    if (!o.data_dir) return std::nullopt;
    return run_folders(*o.data_dir, o.history_dir.value_or(*o.data_dir));
}

// One windowed game, frame by frame, from its first step until it quits: the play, recorded,
// with the window's front around it, or a replay watched in its place.
class window_game {
  public:
    window_game(window_session& s, sound_port& sound, sdl_audio* audio, storage_port& storage,
                std::shared_ptr<no_folder_notice> none, window_options& o, bool fullscreen,
                const window_place& stored_place)
        : s_(s), o_(o), audio_(audio), bed_(std::move(o.bed)), storage_(storage), seeds_(o.seed),
          cues_(&sound), watch_cues_(&sound), front_(folders_of(o), std::move(none), o.version,
                                                     o.only_attack, storage_, seeds_, watch_cues_),
          world_(services{cues_, front_.storage(), front_.seeds()},
                 launch_field_builder(o.only_attack, o.played)),
          session_(session_services{world_, storage_, cues_, names_, &std::cerr}),
          demo_seeds_(o.seed), display_(display_of(s.window.get())),
          pacer_(o.fps_cap, display_.refresh_hz), fullscreen_(fullscreen),
          desk_(s.window.get(), stored_place, s.opened, {o.pictures_dir, o.data_dir, o.home}) {
        // An idle title plays demos, their cues through the same speakers.
        session_.enable_attract(attract_services{launch_field_builder(o.only_attack, o.played),
                                                 demo_seeds_, &sound, o.only_attack,
                                                 steering_.get()});
        if (o.autopilot) {
            pilot_ = std::make_unique<autopilot>(storage_);
            // The autopilot steers in place of the arrow keys.
            session_.set_steering(
                [this](world& w, const input_frame& in) { return pilot_->next(w, in); });
        }
        world_.start();
        front_.world_began(world_);
        front_.set_boards(o.boards);
        front_.set_home(o.home);
        if (o.played) front_.set_pack_name(o.played->info.name);
        if (o.watch) front_.watch(*o.watch);
        // A fullscreen or a window asked for on the command line is for this time only.
        if (fullscreen_ && !session_.options().on(option::fullscreen))
            session_.set_fullscreen(true, false);
        if (!fullscreen_ && session_.options().on(option::fullscreen))
            session_.set_fullscreen(false, false);
        if (pads_subsystem_) input_.pads().open_all();
        if (!o.input.empty()) script_.emplace(o.input);
        if (o.frame_log) log_.emplace(*o.frame_log);
    }

    // The soonest the next frame may start, as the frame cap lets it; under a still Stats
    // page, no sooner than the next tick, unless an event comes first.
    std::int64_t next_start(std::int64_t now) {
        return std::max(pacer_.start_at(now), idle_until_);
    }

    // One frame, until the window closes or the game quits (false): it runs the ticks the
    // step clock plans and glides as far as the clock says.
    result<bool> run_frame(std::int64_t start) {
        auto going = frame_at(start);
        // Once the game is over the record shown is kept, however the game was left (the
        // window closed, a signal, the menu's Quit), and the window's place, if the player
        // moved it or gave it another size.
        if (!going || !*going) {
            keep_record(world_);
            keep_place();
        }
        return going;
    }

    // The pack chosen on the Packs page, if one was since the last call: the window plays it.
    std::optional<pack_entry> take_pack_asked() { return std::exchange(pack_asked_, {}); }
    // The attack chosen on the Practice page, if one was since the last call.
    std::optional<std::string> take_practice_asked() { return std::exchange(practice_asked_, {}); }
    // Leaves this game for another pack's: its record and the window's place kept, and what
    // it has not yet taken of the bed and the fullscreen handed on.
    std::future<music_bed> leave() {
        keep_record(world_);
        keep_place();
        front_.flush();
        return std::move(bed_);
    }
    bool fullscreen() const { return fullscreen_; }
    // Whether the title stands free: no run, no page, no replay over it.
    bool title_free_now() {
        return title_free() && title_showing(world_) && !front_.page_shown() && !front_.watching();
    }
    // Why the practised pack, saved again, does not reload, over the paused field.
    void show_reload_refused(std::string file, std::vector<std::string> errors) {
        front_.show_reload_refused(std::move(file), std::move(errors));
    }
    // The check of a pack asked for, on the title.
    void show_check(std::string name, double progress) {
        front_.show_check(std::move(name), progress);
    }
    // The check shown ended, with why the pack does not play, if it does not.
    void check_ended(std::string note) { front_.check_ended(std::move(note)); }

    // What the page may show of the game as it stands.
    page_state state() const {
        page_state p;
        p.frames = frames_shown_;
        p.ticks = session_.ticks();
        p.paused = session_.paused();
        p.demo = session_.demo_shown();
        p.watching = front_.watching();
        if (const camera* c = world_.first<camera>()) {
            p.running = world_.run().on();
            p.seconds = c->seconds;
            p.record = c->record.best;
        }
        if (const player* m = world_.first<player>()) p.marker = m->angle_offset;
        if (watched_) {
            p.watched_score = watched_->score;
            p.watched_as_recorded = watched_->as_recorded;
        }
        return p;
    }

    // The frame's spare time, until the clock reads `until`: a demo's copy steps ahead.
    void spare_time(std::int64_t until) {
        session_.work_ahead([until] { return now_ns() < until; });
    }

  private:
    // One frame: it runs the ticks the step clock plans and glides as far as the clock says;
    // false once the window closes or the game quits.
    result<bool> frame_at(std::int64_t start) {
        const frame_plan plan = pacer_.begin_frame(start);
        if (!take_events()) return false;
        // A stall the player did not see the world through pauses a run, as focus loss does;
        // not one an input script plays, whose keys are for the ticks as they come.
        if (plan.stalled && !script_) input_.machine_stalled();
        follow_boards();
        if (auto fitted = fit_display(); !fitted) return failure{fitted.error()};
        bring_in_bed();
        // The frame log counts the ticks that ran, which the exit after a number of steps
        // can cut short of the plan; the clock it counts by is the replay's while one plays.
        const replay_viewer* watching = front_.viewer();
        const std::uint64_t ticks_before = ticks_shown();
        if (!run_ticks(plan.steps)) return false;
        const int ran = front_.viewer() == watching ? static_cast<int>(ticks_shown() - ticks_before)
                                                    : plan.steps;
        if (!front_.viewer() && o_.watch) return false; // the replay asked for is over
        const bool last = o_.exit_after_steps && ticks_shown() >= o_.exit_after_steps;
        // The Stats page stands still over a game that does: drawn again only when something
        // happened, the next frame waits for the next tick or an event in between.
        const bool still = front_.stats_shown() && stats_drawn_ && !events_ && !last &&
                           !front_.take_stats_changed();
        stats_drawn_ = front_.stats_shown();
        idle_until_ = still ? now_ns() + 1'000'000'000 / steps_per_second : 0;
        if (still) {
            unshown_steps_ += ran; // the frame log counts them with the next frame
            return true;
        }
        follow_desktop();
        render(plan.fraction);
        desk_.take_shot(s_.renderer.get(), display_w_, display_h_);
        if (last && !o_.window_shot.empty()) {
            if (auto saved = save_target(s_.renderer.get(), display_w_, display_h_, o_.window_shot);
                !saved)
                return failure{saved.error()};
        }
        pacer_.presenting(now_ns());
        SDL_RenderPresent(s_.renderer.get());
        const std::int64_t presented = now_ns();
        pacer_.presented(presented);
        // The sound comes in once the title is up.
        if (frames_shown_ == 0 && audio_) audio_->open_soon();
        ++frames_shown_;
        if (log_) log_->frame(presented, ran + unshown_steps_, plan.fraction);
        unshown_steps_ = 0;
        return !last;
    }

    // The events since the last frame; false when the window was closed.
    bool take_events() {
        SDL_Event e;
        events_ = false;
        while (SDL_PollEvent(&e)) {
            events_ = true;
            if (e.type == SDL_QUIT) return false;
            if (display_may_have_changed(e)) look_at_display(false);
            if (desk_.take_event(e)) continue;
            if (toggles_fullscreen(e)) {
                set_fullscreen(!fullscreen_);
                session_.set_fullscreen(fullscreen_, true);
                continue;
            }
            const vec2 at = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP
                                ? window_to_display(e.button.x, e.button.y)
                                : vec2{};
            if (front_.take_event(e, world_, at, s_.painter.fit(), title_free(), session_.keys()))
                continue;
            input_.handle(e);
        }
        return true;
    }

    // A run for a board chosen on the title, started at once: in a world begun afresh from
    // its ticket's seed, so that its replay holds that run alone; with no ticket to be had,
    // a run as any, kept here alone.
    void begin_board_run(board_for b) {
        const auto t = o_.boards ? o_.boards->take_ticket(b) : std::nullopt;
        if (t) {
            seeds_.next(t->seed);
            world_.start_numbered(0, 1);
            front_.world_began(world_);
            front_.board_run_began(*t);
            glide_ = frame_glide{};
        } else {
            front_.board_unreachable(b);
        }
        press_start_ = true;
    }

    // What the boards said, for the title, the run's summary and the Online boards page.
    void follow_boards() {
        front_.follow_boards();
        session_.set_standing(front_.standing());
        boards_page_info info;
        if (boards_port* b = o_.boards) {
            const boards_glance g = b->glance();
            info.available = true;
            info.on = g.enabled;
            info.service = g.service;
            info.name = b->name();
            const std::string waiting =
                g.pending == 0 ? ""
                               : " \u00b7 " + std::to_string(g.pending) +
                                     (g.pending == 1 ? " run waits" : " runs wait") + " to be sent";
            info.status = !g.enabled           ? "Off: nothing is sent"
                          : !g.problem.empty() ? "Cannot reach the server" + waiting
                          : g.reachable        ? "Connected" + waiting
                                               : "Connecting" + waiting;
        } else {
            info.status = "The online boards need a data folder";
        }
        session_.set_boards(std::move(info));
    }

    // What the Online boards page asked in the tick.
    void follow_boards_page() {
        const menu_outcome& asked = session_.boards_asked();
        boards_port* b = o_.boards;
        if (!b) return;
        if (asked.boards_on) b->turn(*asked.boards_on);
        if (asked.boards_name) {
            if (const std::string why = b->rename(*asked.boards_name); !why.empty())
                session_.tell("Not a name: " + why + ".");
            else if (b->glance().registered)
                session_.tell("The server keeps the name it first knew you by; delete your runs "
                              "to start afresh under this one.");
        }
        if (asked.boards_made_up_name) b->make_up_name();
        if (asked.boards_delete) b->delete_runs();
    }

    void set_fullscreen(bool on) {
        fullscreen_ = on;
        SDL_SetWindowFullscreen(s_.window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Fullscreen can change whether presents wait for the display at all.
        look_at_display(true);
    }

    // Another display, or another mode of it, is measured and tried anew; a window dragged
    // about on the same one is not.
    void look_at_display(bool anyway) {
        const display_info now = display_of(s_.window.get());
        if (now == display_ && !anyway) return;
        display_ = now;
        pacer_.display_changed(now.refresh_hz);
    }

    // Fits the picture to the display as it stands, drawing the artwork anew if it changed.
    result<void> fit_display() {
        SDL_GetRendererOutputSize(s_.renderer.get(), &display_w_, &display_h_);
        return s_.painter.resize(std::max(display_w_, 1), std::max(display_h_, 1));
    }

    // A point in the window's own units in display pixels, which a high-density display
    // counts apart.
    vec2 window_to_display(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(s_.window.get(), &ww, &wh);
        return {x * static_cast<double>(display_w_) / std::max(ww, 1),
                y * static_cast<double>(display_h_) / std::max(wh, 1)};
    }

    // The pointer in display pixels.
    vec2 pointer_px() const {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        return window_to_display(mx, my);
    }

    // Whether the title's own keys and links are free: no menu of the session takes them, and
    // no demo plays over the title (the first key or click is the demo's, to leave it).
    bool title_free() const { return !session_.menus().open() && !session_.demo_shown(); }

    // The ticks the clock planned for this frame, none past the last a test asked for, each
    // a step of the world unless the game is paused, or the steps of the replay watched;
    // false when the game quit in one.
    bool run_ticks(int ticks) {
        if (replay_viewer* v = front_.viewer()) {
            watch_steps(*v, static_cast<std::uint64_t>(ticks));
            return true;
        }
        for (int i = 0; i < ticks; ++i) {
            if (o_.exit_after_steps && session_.ticks() >= o_.exit_after_steps) break;
            const tick_input& player =
                input_.take(session_.scene().view, s_.painter.fit(), pointer_px());
            const tick_input& given = script_ ? script_->next(session_.ticks() + 1, world_, player,
                                                              input_.pointer_moved())
                                              : player;
            // A board run chosen on the title starts as the start key would start it.
            const tick_input* taken = &given;
            if (press_start_) {
                started_ = given;
                started_.pad_held |= pad_bit(pad_button::a);
                started_.pad_pressed |= pad_bit(pad_button::a);
                press_start_ = false;
                taken = &started_;
            }
            const tick_input& in = *taken;
            // A board chosen on the title: its world begins before this tick steps it.
            if (!front_.page_shown())
                front_.answer_title(in, world_, title_free(), session_.keys());
            if (const auto board = front_.take_board_asked()) begin_board_run(*board);
            // The mouse goes where the script puts the pointer, so the player sees it there.
            if (script_ && script_->placed_pointer())
                input_.put_pointer(s_.window.get(), session_.scene().view, s_.painter.fit(),
                                   {display_w_, display_h_}, in.pointer);
            // Under the Stats page the game stands still, and nothing of it enters the replay;
            // the ticks go on, so an input script and a test's count of ticks go on too.
            if (front_.page_shown()) {
                front_.answer_page(session_.hold_tick(in));
                if (front_.page_shown()) continue;
                if (auto practise = front_.take_practice_asked()) {
                    practice_asked_ = std::move(practise);
                    return true; // the window practises it from the next frame on
                }
                if (auto asked = front_.take_pack_asked()) {
                    pack_asked_ = std::move(asked);
                    return true; // the window plays it from the next frame on
                }
                continue;
            }
            // A paused tick leaves the picture as it was, so nothing glides.
            glide_.before_step(session_.scene());
            const bool stepped = session_.tick(in);
            if (session_.quit_requested()) return false;
            // What the world stepped with, after the controls and any autopilot.
            if (stepped) front_.after_step(world_, session_.last_input());
            follow_music(stepped);
            follow_session();
        }
        return true;
    }

    // The music follows the world step by step, or the demo while one shows; the audio thread
    // plays it in time. The bed counts the steps it is handed, whichever world's they are.
    void follow_music(bool stepped) {
        if (!audio_) return;
        music_frame f;
        if (stepped) {
            f = music_.observe(world_);
        } else if (world* demo = session_.demo_world(); demo && session_.demo_shown()) {
            // Each demo's music starts afresh, as its world does.
            if (demo_music_for_ != session_.attract()->demos_started()) {
                demo_music_ = music_director{};
                demo_music_for_ = session_.attract()->demos_started();
            }
            f = demo_music_.observe(*demo);
        } else {
            return;
        }
        f.step = ++music_steps_;
        audio_->music(f);
    }

    // The bed takes longer to make than the window to open: it comes in when it is done.
    // Without threads it is made in the game's own turn, once the title has been shown.
    void bring_in_bed() {
        if (!bed_.valid()) return;
        const auto made = bed_.wait_for(std::chrono::seconds(0));
        if (made == std::future_status::deferred ? frames_shown_ == 0
                                                 : made != std::future_status::ready)
            return;
        auto bed = bed_.get();
        if (audio_) audio_->attach_bed(std::move(bed));
    }

    // The replay's steps of a frame: as many as a frame's time allows while it skips the play
    // before its run, else those its speed asks for.
    void watch_steps(replay_viewer& v, std::uint64_t due) {
        if (v.state() == viewing::skipping) {
            const auto freq = SDL_GetPerformanceFrequency();
            const auto until = SDL_GetPerformanceCounter() + freq * 12 / 1000;
            while (v.state() == viewing::skipping && SDL_GetPerformanceCounter() < until)
                watch_step(v);
        } else {
            for (std::uint64_t n = v.steps_for(due); n > 0 && v.state() != viewing::done; --n)
                watch_step(v);
        }
        if (v.state() != viewing::done) return;
        if (const replay_verdict* said = v.verdict()) watched_ = *said;
        front_.stop_watching(world_);
        watch_shown_.reset();
        // The play's pictures glide on from where it stands, not from before the replay.
        glide_.before_step(session_.scene());
    }

    // One step of the replay, its music and its picture followed as the play's are, once the
    // run plays: the bed silent while the play before it is skipped or the run hurried.
    void watch_step(replay_viewer& v) {
        if (music_for_ != &v) {
            watch_music_ = music_director{};
            watch_shown_.emplace();
            music_for_ = &v;
        }
        watch_cues_.begin_step(v.game().step_number() + 1);
        v.step();
        music_frame f = watch_music_.observe(v.game());
        if (v.state() == viewing::skipping) return;
        watch_shown_->present(v.game(), watch_cues_);
        if (!audio_) return;
        if (v.speed() > 1) f.section = music_section::silent;
        f.step = ++music_steps_;
        audio_->music(f);
    }

    // The picture of the frame: the replay's, or the play's with the menus and the front
    // over it; the window's note on top, but never in a screenshot.
    void render(double between_steps) {
        if (replay_viewer* v = front_.viewer()) {
            shown_ = watch_shown_ && v->state() != viewing::skipping ? watch_shown_->picture()
                                                                     : v->game().picture();
            v->draw(shown_);
        } else {
            shown_ = glide_.shown(session_.scene(), between_steps);
            session_.draw_menus(shown_);
            // The title's links stand where the view leaves room; clicks find them there too.
            front_.set_fixed_view(session_.options().on(option::fixed_view));
            front_.set_device(session_.device());
            front_.draw(world_, shown_, title_free());
        }
        desk_.draw_note(shown_);
        s_.painter.render(shown_, {});
    }

    // The pointer hidden while a run plays and the mouse rests; the screensaver held off only
    // while a run or a replay plays.
    void follow_desktop() {
        const replay_viewer* v = front_.viewer();
        const bool run = !v && !front_.holding_world() && session_.in_run() && !session_.paused() &&
                         !session_.menus().open() && !session_.demo_shown();
        const bool replay = v && v->state() != viewing::done;
        desk_.follow(run, replay);
    }

    // The window's place, kept when the player changed it: a window opened and left where
    // it opened writes nothing, and watching a replay asked for never writes.
    void keep_place() {
        if (!o_.watch) desk_.keep_place(storage_);
    }

    // The tick a test counts to: the replay's step while one plays.
    std::uint64_t ticks_shown() {
        if (replay_viewer* v = front_.viewer()) return v->game().step_number();
        return session_.ticks();
    }

    // What the tick asks of the platform: the audio held in a pause, a rumble at a death,
    // the window as the fullscreen option says, the Stats page the menu asked for.
    void follow_session() {
        if (session_.stats_asked()) front_.open_stats(world_);
        follow_boards_page();
        if (audio_ && session_.paused() != audio_paused_) {
            audio_paused_ = session_.paused();
            if (audio_paused_)
                audio_->pause();
            else
                audio_->resume();
        }
        if (session_.run_ended()) input_.pads().rumble();
        if (session_.options().on(option::fullscreen) != fullscreen_)
            set_fullscreen(session_.options().on(option::fullscreen));
    }

    window_session& s_;
    const window_options& o_;
    sdl_audio* audio_;
    std::future<music_bed> bed_;
    music_director music_;
    music_director demo_music_;                // the music of the demo that shows
    std::uint64_t demo_music_for_ = 0;         // which demo it follows, by the count of demos
    std::uint64_t music_steps_ = 0;            // steps handed to the bed
    music_director watch_music_;               // the music of a replay watched
    std::optional<presenter> watch_shown_;     // its picture
    const replay_viewer* music_for_ = nullptr; // which replay they follow
    std::optional<sdl_subsystem> pads_subsystem_ = open_pads();
    storage_port& storage_;
    clock_seed seeds_;
    recording_sound cues_; // passes every sound on, and tells the presentation the step's cues
    recording_sound watch_cues_; // the same for a replay watched
    game_front front_;
    sdl_key_names names_;
    world world_;
    std::unique_ptr<autopilot> pilot_;
    game_session session_;
    clock_seed demo_seeds_; // the demos' own seeds, apart from the world's
    std::unique_ptr<demo_steering> steering_ = open_demo_steering(); // the web's demo copies
    input_collector input_;
    std::optional<window_script> script_;
    display_info display_;
    frame_pacer pacer_;
    std::optional<frame_log> log_;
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
    std::optional<replay_verdict> watched_; // how the last replay watched to its end played
    int display_w_ = 0;
    int display_h_ = 0;
};

// The windowed game with all it stands on, handed whole to what drives its frames. A pack
// chosen on the Packs page is played by a game made afresh for it in the same window, with
// the settings read again under that pack's records.
struct window_run final : frame_source {
    window_run(window_options opts, std::unique_ptr<storage_port> kept, window_session opened,
               std::unique_ptr<sdl_audio> device, std::shared_ptr<no_folder_notice> none,
               bool fullscreen, const window_place& place)
        : o(std::move(opts)), storage(std::move(kept)), session(std::move(opened)),
          audio(std::move(device)), none_(std::move(none)), place_(place) {
        // A pack with no verdict yet: the built-in game's title shows while it is checked.
        if (o.check_played && o.played) {
            switcher_.check_first(
                std::exchange(o.played, nullptr),
                o.data_dir ? std::optional(verdicts_file(packs_folder(*o.data_dir))) : std::nullopt,
                std::exchange(o.only_attack, std::nullopt));
            storage = open_settings(o.data_dir, none_);
        }
        begin(fullscreen);
    }
    std::int64_t next_start(std::int64_t now) override { return game->next_start(now); }
    result<bool> run_frame(std::int64_t start) override {
        auto going = game->run_frame(start);
        if (going && *going) {
            if (auto asked = game->take_pack_asked()) play_pack(std::move(*asked));
            // An attack to practise: the pack played now, afresh, drawing that attack alone.
            if (auto practise = game->take_practice_asked()) {
                pack_entry same;
                same.id = o.played ? o.played->info.id : "gyre";
                same.read = o.played;
                play_pack(std::move(same), std::move(practise));
            }
            follow_switch();
        }
        return going;
    }
    void spare_time(std::int64_t until) override { game->spare_time(until); }
    page_state state() const override { return game->state(); }

    void begin(bool fullscreen) {
        switcher_.watch(o.pack_file, o.played, o.only_attack);
        game = std::make_unique<window_game>(session,
                                             audio ? static_cast<sound_port&>(*audio) : silence,
                                             audio.get(), *storage, none_, o, fullscreen, place_);
    }

    // The check of a pack asked for (its bar on the title, then the pack, or why not) and
    // saved changes of the practised pack (practised afresh, or the errors over the paused
    // field while the last good version plays on).
    void follow_switch() {
        pack_switch_step step = switcher_.follow(game->title_free_now());
        for (const std::string& line : step.said) warn(line);
        if (step.checking) game->show_check(step.checking->first, step.checking->second);
        if (!step.refused.empty()) game->check_ended(std::move(step.refused));
        if (step.reload_refused)
            game->show_reload_refused(std::move(step.file), std::move(*step.reload_refused));
        if (step.play) play_pack(std::move(*step.play), std::move(step.attack));
    }

    // The chosen pack plays from its title; a replay or script asked for at launch is done.
    void play_pack(pack_entry chosen, std::optional<std::string> only_attack = std::nullopt) {
        const std::uint64_t game_ticks = game->state().ticks;
        o.bed = game->leave();
        const bool fullscreen = game->fullscreen();
        place_ = read_window_place(*storage, nullptr);
        game.reset();
        o.played = chosen.id == "gyre" ? nullptr : chosen.read;
        // The file a saved change reloads from: the chosen pack's, else the same pack's as
        // before.
        if (!chosen.file.empty())
            o.pack_file = chosen.file;
        else if (!o.played)
            o.pack_file.reset();
        o.only_attack = std::move(only_attack);
        o.watch.reset();
        // A script goes on where it was, in the new game's ticks.
        const std::uint64_t ran = game_ticks;
        std::vector<script_event> rest;
        for (script_event e : o.input)
            if (e.step > ran) {
                e.step -= ran;
                rest.push_back(e);
            }
        o.input = std::move(rest);
        if (o.exit_after_steps)
            o.exit_after_steps =
                std::max<std::uint64_t>(1, o.exit_after_steps - std::min(o.exit_after_steps, ran));
        storage = records_of(chosen.id, open_settings(o.data_dir, none_));
        begin(fullscreen);
    }

    window_options o;
    std::unique_ptr<storage_port> storage;
    window_session session;
    std::unique_ptr<sdl_audio> audio;
    silent_sound silence;
    std::shared_ptr<no_folder_notice> none_;
    window_place place_;
    pack_switcher switcher_; // the pack asked for, checked first; the practised pack, watched
    std::unique_ptr<window_game> game;
};

} // namespace

result<void> run_window(window_options o) {
    // Without a data folder, one line says at the first loss that neither the settings nor the
    // runs' replays and history are kept.
    auto none = o.data_dir ? nullptr
                           : std::make_shared<no_folder_notice>(
                                 o.no_data_dir, "settings, replays or history", std::cerr);
    auto storage = records_of(o.played ? o.played->info.id : "", open_settings(o.data_dir, none));
    const bool fullscreen = !o.windowed && (o.fullscreen || stored_fullscreen(*storage));
    const window_place place = read_window_place(*storage, &std::cerr);
    auto session = open_window(fullscreen, place);
    if (!session) return failure{session.error()};
    auto audio = open_audio(o.sounds, o.data_dir);
    return drive_frames(std::make_unique<window_run>(std::move(o), std::move(storage),
                                                     std::move(*session), std::move(audio),
                                                     std::move(none), fullscreen, place));
}

} // namespace gyre
