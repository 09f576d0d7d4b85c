#include "platform/window_game.h"
#include "core/field.h"
#include "core/world.h"
#include "menus/title_links.h"
#include "platform/screenshot.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "settings/options.h"
#include <algorithm>
#include <iostream>

namespace gyre {

namespace {

// Where the window keeps its runs: the data folder, the history apart where the per-user
// folders part them.
std::optional<run_folders> folders_of(const window_options& o) {
    if (!o.data_dir) return std::nullopt;
    return run_folders(*o.data_dir, o.history_dir.value_or(*o.data_dir));
}

} // namespace

window_game::window_game(window_session& s, sound_port& sound, sdl_audio* audio,
                         storage_port& storage, std::shared_ptr<no_folder_notice> none,
                         window_options& o, bool fullscreen, const window_place& stored_place)
    : s_(s), o_(o), audio_(audio), music_(audio, std::move(o.bed)), storage_(storage),
      seeds_(o.seed), cues_(&sound),
      front_(folders_of(o), std::move(none), o.version, o.only_attack, storage_, seeds_, sound),
      stack_(play_of(o, sound)), display_(display_of(s.window.get())),
      pacer_(o.fps_cap, display_.refresh_hz), fullscreen_(fullscreen),
      desk_(s.window.get(), stored_place, s.opened, {o.pictures_dir, o.data_dir, o.home}) {
    front_.world_began(stack_.game());
    front_.set_boards(o.boards);
    front_.set_home(o.home);
    if (o.played) front_.set_pack_name(o.played->info.name);
    if (o.watch) front_.watch(*o.watch);
    // A fullscreen or a window asked for on the command line is for this time only.
    if (fullscreen_ && !stack_.session().options().on(option::fullscreen))
        stack_.session().set_fullscreen(true, false);
    if (!fullscreen_ && stack_.session().options().on(option::fullscreen))
        stack_.session().set_fullscreen(false, false);
    if (pads_subsystem_) input_.pads().open_all();
    if (!o.input.empty()) script_.emplace(o.input);
    if (o.frame_log) log_.emplace(*o.frame_log);
    if (!o.window_text.empty()) text_seen_.emplace();
}

play_plan window_game::play_of(const window_options& o, sound_port& sound) {
    return play_plan{
        .ports = services{cues_, front_.storage(), front_.seeds()},
        .cues = cues_,
        .settings = storage_,
        .names = names_,
        .warnings = &std::cerr,
        .only_attack = o.only_attack,
        .played = o.played,
        .autopilot = o.autopilot,
        .attract = attract_plan{std::make_unique<clock_seed>(o.seed), &sound, steering_.get()}};
}

std::int64_t window_game::next_start(std::int64_t now) {
    return std::max(pacer_.start_at(now), idle_until_);
}

result<bool> window_game::run_frame(std::int64_t start) {
    auto going = frame_at(start);
    // Once the game is over the record shown is kept, however the game was left (the
    // window closed, a signal, the menu's Quit), and the window's place, if the player
    // moved it or gave it another size.
    if (!going || !*going) {
        keep_record(stack_.game());
        keep_place();
        if (text_seen_)
            if (auto written = text_seen_->write(o_.window_text); !written)
                return failure{written.error()};
    }
    return going;
}

std::future<music_bed> window_game::leave() {
    keep_record(stack_.game());
    keep_place();
    front_.flush();
    return music_.take_bed();
}

bool window_game::title_free_now() {
    return title_free() && title_showing(stack_.game()) && !front_.page_shown() &&
           !front_.watching();
}

page_state window_game::state() const {
    page_state p;
    p.frames = frames_shown_;
    p.ticks = stack_.session().ticks();
    p.paused = stack_.session().paused();
    p.demo = stack_.session().demo_shown();
    p.watching = front_.watching();
    if (const camera* c = stack_.game().first<camera>()) {
        p.running = stack_.game().run().on();
        p.seconds = c->seconds;
        p.record = c->record.best;
    }
    if (const player* m = stack_.game().first<player>()) p.marker = m->angle_offset;
    if (const auto& watched = watch_.watched()) {
        p.watched_score = watched->score;
        p.watched_as_recorded = watched->as_recorded;
    }
    return p;
}

void window_game::spare_time(std::int64_t until) {
    stack_.session().work_ahead([until] { return now_ns() < until; });
}

result<bool> window_game::frame_at(std::int64_t start) {
    const frame_plan plan = pacer_.begin_frame(start);
    if (!take_events()) return false;
    // A stall the player did not see the world through pauses a run, as focus loss does;
    // not one an input script plays, whose keys are for the ticks as they come.
    if (plan.stalled && !script_) input_.machine_stalled();
    follow_boards();
    if (auto fitted = fit_display(); !fitted) return failure{fitted.error()};
    music_.bring_in_bed(frames_shown_ > 0);
    // The frame log counts the ticks that ran, which the exit after a number of steps
    // can cut short of the plan; the clock it counts by is the replay's while one plays.
    const replay_viewer* watching = front_.viewer();
    const std::uint64_t ticks_before = ticks_shown();
    if (!run_ticks(plan.steps)) return false;
    const int ran =
        front_.viewer() == watching ? static_cast<int>(ticks_shown() - ticks_before) : plan.steps;
    if (!front_.viewer() && o_.watch) return false; // the replay asked for is over
    const bool last = o_.exit_after_steps && ticks_shown() >= o_.exit_after_steps;
    // The Stats page stands still over a game that does: drawn again only when something
    // happened, the next frame waits for the next tick or an event in between.
    const bool still =
        front_.stats_shown() && stats_drawn_ && !events_ && !last && !front_.take_stats_changed();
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
    if (text_seen_) text_seen_->saw(shown_);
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

bool window_game::take_events() {
    SDL_Event e;
    events_ = false;
    while (SDL_PollEvent(&e)) {
        events_ = true;
        if (e.type == SDL_QUIT) return false;
        if (display_may_have_changed(e)) look_at_display(false);
        if (desk_.take_event(e)) continue;
        if (toggles_fullscreen(e)) {
            set_fullscreen(!fullscreen_);
            stack_.session().set_fullscreen(fullscreen_, true);
            continue;
        }
        const vec2 at = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP
                            ? window_to_display(e.button.x, e.button.y)
                            : vec2{};
        if (front_.take_event(e, stack_.game(), at, s_.painter.fit(), title_free(),
                              stack_.session().keys()))
            continue;
        input_.handle(e);
    }
    return true;
}

bool window_game::title_free() const {
    return !stack_.session().menus().open() && !stack_.session().demo_shown();
}

bool window_game::run_ticks(int ticks) {
    if (replay_viewer* v = front_.viewer()) {
        if (watch_.run(*v, static_cast<std::uint64_t>(ticks), music_)) {
            front_.stop_watching(stack_.game());
            // The play's pictures glide on from where it stands, not from before the
            // replay.
            glide_.before_step(stack_.session().scene());
        }
        return true;
    }
    for (int i = 0; i < ticks; ++i) {
        if (o_.exit_after_steps && stack_.session().ticks() >= o_.exit_after_steps) break;
        const tick_input& player =
            input_.take(stack_.session().scene().view, s_.painter.fit(), pointer_px());
        const tick_input& given = script_
                                      ? script_->next(stack_.session().ticks() + 1, stack_.game(),
                                                      player, input_.pointer_moved())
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
            front_.answer_title(in, stack_.game(), title_free(), stack_.session().keys());
        if (const auto board = front_.take_board_asked()) begin_board_run(*board);
        // The mouse goes where the script puts the pointer, so the player sees it there.
        if (script_ && script_->placed_pointer())
            input_.put_pointer(s_.window.get(), stack_.session().scene().view, s_.painter.fit(),
                               {display_w_, display_h_}, in.pointer);
        // Under the Stats page the game stands still, and nothing of it enters the replay;
        // the ticks go on, so an input script and a test's count of ticks go on too.
        if (front_.page_shown()) {
            front_.answer_page(stack_.session().hold_tick(in));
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
        glide_.before_step(stack_.session().scene());
        const bool stepped = stack_.session().tick(in);
        if (stack_.session().quit_requested()) return false;
        // What the world stepped with, after the controls and any autopilot.
        if (stepped) front_.after_step(stack_.game(), stack_.session().last_input());
        follow_music(stepped);
        follow_session();
    }
    return true;
}

void window_game::render(double between_steps) {
    if (replay_viewer* v = front_.viewer()) {
        watch_.draw(*v, shown_);
    } else {
        shown_ = glide_.shown(stack_.session().scene(), between_steps);
        stack_.session().draw_menus(shown_);
        // The title's links stand where the view leaves room; clicks find them there too.
        front_.set_fixed_view(stack_.session().options().on(option::fixed_view));
        front_.set_device(stack_.session().device());
        front_.draw(stack_.game(), shown_, title_free());
    }
    desk_.draw_note(shown_);
    s_.painter.render(shown_, {});
}

} // namespace gyre
