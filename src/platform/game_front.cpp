#include "platform/game_front.h"
#include "core/field.h"
#include "core/threads.h"
#include "core/warning.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "settings/keys.h"
#include "settings/pack_records.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

namespace gyre {

namespace {

// The largest replay the title reads for the record run: hours of play.
constexpr std::uintmax_t largest_best = 64u << 20;

result<replay> read_replay_file(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return failure{ec.message()};
    if (size > largest_best) return failure{"larger than a replay can be"};
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return failure{"cannot be read"};
    return parse_replay(text.str());
}

bool is_left_button(const SDL_Event& e) {
    return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
           e.button.button == SDL_BUTTON_LEFT;
}

bool key_down(const SDL_Event& e, SDL_Keycode k) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == k;
}

bool pad_down(const SDL_Event& e, SDL_GameControllerButton b) {
    return e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == b;
}

// Letting go reaches the world's input even while the front holds it, so nothing stays
// held after a page or a replay.
bool lets_go(const SDL_Event& e) {
    return e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_WINDOWEVENT;
}

} // namespace

game_front::game_front(const std::optional<run_folders>& folders,
                       std::shared_ptr<no_folder_notice> none, std::string version,
                       std::optional<std::string> only_attack, storage_port& storage,
                       seed_port& seeds, sound_port& sound)
    : folders_(folders), settings_(storage), sound_(sound), practice_(only_attack.has_value()),
      only_attack_(only_attack),
      recorder_(std::move(version), std::move(only_attack), storage, seeds),
      archive_(folders, std::move(none), std::cerr) {
    look_for_best();
}

game_front::~game_front() {
    flush();
}

void game_front::flush() {
    if (writing_.valid()) writing_.get();
    if (best_may_change_) look_for_best();
    best_may_change_ = false;
}

void game_front::take_written() {
    if (writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        flush();
}

void game_front::world_began(world& w) {
    recorder_.world_began(w);
}

void game_front::after_step(world& w, const input_frame& in) {
    take_written();
    auto ended = recorder_.after_step(w, in);
    if (!ended) return;
    // A board run's replay holds that run alone, from its world's first step; any other run
    // ended (a restart began another world) is played and kept here only.
    standing_ticket_.clear();
    if (board_run_ && boards_) {
        const replay& r = ended->recording;
        if (r.seed == board_run_->seed && r.steps_before == 0 && r.first_id == 1) {
            boards_->submit(*board_run_, r);
            standing_ticket_ = board_run_->id;
        }
    }
    board_run_.reset();
    // Read here, on the game's own thread, before the game stores the new record.
    const double stored = sanitise_record(settings_.read(settings_section, hiscore_key));
    flush(); // one run at a time, in the order they ended
    best_may_change_ = ended->facts.set_record();
    writing_ = std::async(beside_the_game,
                          [this, run = std::move(*ended), stored, when = std::time(nullptr)] {
                              archive_.keep(run, when, stored);
                          });
    // Without threads the run is kept at once: the web build writes into the browser's
    // memory, no disk, and the page stores it from there afterwards.
    if (!have_threads) flush();
}

void game_front::look_for_best() {
    best_score_.reset();
    if (!folders_) return;
    const std::filesystem::path p = best_replay_path(folders_->data);
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) return;
    if (auto r = read_replay_file(p)) {
        best_score_ = r->score;
        note_.clear();
    }
}

title_links_view game_front::links() const {
    title_links_view v{best_score_, note_,      fixed_view_, device_ == prompt_device::pad,
                       false,       pack_name_, checking_,   check_progress_};
    if (v.note.empty()) v.note = check_note_;
    if (!boards_ || practice_) return v;
    const boards_glance g = boards_->glance();
    v.boards = g.enabled;
    if (!v.note.empty() || !g.enabled) return v;
    if (!board_note_.empty())
        v.note = board_note_;
    else if (!g.problem.empty())
        v.note = "The online boards cannot be reached: runs are played and kept here";
    return v;
}

void game_front::follow_boards() {
    if (!boards_) return;
    boards_->poll();
    if (std::string news = boards_->take_news(); !news.empty()) board_note_ = std::move(news);
    if (stats_)
        if (const auto span = stats_->world.span())
            if (world_board now = boards_->world(*span); !(now == stats_->world.board)) {
                stats_->world.board = std::move(now);
                stats_->world.focus =
                    std::clamp(stats_->world.focus, 0, std::max(0, stats_->world.lines() - 1));
                stats_changed_ = true;
            }
    // A run of the board downloaded: re-played here, as any replay is watched.
    if (auto came = boards_->take_watch(); came && stats_) {
        stats_changed_ = true;
        if (!came->problem.empty()) {
            stats_->world.note = "The run could not be downloaded: " + came->problem;
        } else if (auto r = parse_replay(came->text); !r) {
            stats_->world.note = "The run's replay cannot be played: " + r.error();
        } else {
            stats_.reset();
            watch(std::move(*r));
        }
    }
}

void game_front::answer_title(const tick_input& in, world& w, bool title_free,
                              const controls& keys) {
    if (!title_free || !title_showing(w)) return;
    const auto own = [&](key_code k) { return in.was_pressed(k) && !keys.action_of(k); };
    // S opens the Stats page from an input script as the key does from the keyboard, and K
    // (or a press of the pad's left stick) the Packs page.
    if (own('s')) open_stats(w);
    if ((own('k') || in.pad_was_pressed(pad_button::leftstick)) && !page_shown()) open_packs();
    if ((own('t') || in.pad_was_pressed(pad_button::rightstick)) && !page_shown()) open_practice(w);
    if (!links().boards) return;
    // The boards' runs: keys 1 and 2 (unless the player gave them to an action), or the pad's
    // left and right bumpers; an input script's keys come this way too.
    if (own('1') || in.pad_was_pressed(pad_button::leftshoulder)) board_asked_ = board_for::daily;
    if (own('2') || in.pad_was_pressed(pad_button::rightshoulder))
        board_asked_ = board_for::all_time;
}

void game_front::board_run_began(const board_ticket& t) {
    board_run_ = t;
    board_note_.clear();
}

void game_front::board_unreachable(board_for b) {
    board_run_.reset();
    board_note_ = std::string("No ") + board_title(b) +
                  " ticket from the online boards: this run is played and kept here";
}

std::string game_front::standing() const {
    if (!boards_ || standing_ticket_.empty()) return {};
    return boards_->standing(standing_ticket_);
}

void game_front::watch(replay r) {
    note_.clear();
    viewer_ = std::make_unique<replay_viewer>(std::move(r), sound_, &settings_);
}

void game_front::watch_best() {
    flush();
    if (!folders_) return;
    const std::filesystem::path p = best_replay_path(folders_->data);
    auto r = read_replay_file(p);
    if (!r) {
        // Say it once, on the title and on the terminal; the link goes until a new record.
        note_ = "The record run's replay cannot be played: " + r.error();
        warn(p.string() + ": " + r.error());
        best_score_.reset();
        return;
    }
    watch(std::move(*r));
    watching_best_ = true;
}

void game_front::stop_watching(world& w) {
    // A record run that did not play out as recorded no longer passes for one: the title
    // says so under its link until a new record is kept.
    if (const replay_verdict* v = viewer_ ? viewer_->verdict() : nullptr;
        v && watching_best_ && !v->as_recorded)
        note_ = "The record run's replay did not play out as recorded";
    watching_best_ = false;
    viewer_.reset();
    // The replay's world set the volume of its own sound toggle.
    if (const sound_option* s = w.first<sound_option>()) sound_.set_master_volume(1 - s->state);
}

void game_front::open_stats(world& w) {
    flush(); // the run that just ended counts
    stats_view v;
    if (!folders_) {
        v.problem = "no data folder to keep the runs in";
    } else if (auto h = read_history(folders_->history)) {
        v.summary = summarise(h->runs);
        v.unreadable = h->skipped.size();
    } else {
        v.problem = h.error();
    }
    v.record = sanitise_record(settings_.read(settings_section, hiscore_key));
    if (const camera* cam = w.first<camera>()) v.record = std::max(v.record, cam->record.best);
    v.world.available = boards_ && !practice_ && boards_->glance().enabled;
    if (boards_) v.refusal = boards_->last_refusal();
    stats_ = std::move(v);
}

void game_front::open_packs() {
    flush(); // the run that just ended counts in its pack's record
    packs_.emplace(folders_ ? std::optional(folders_->data) : std::nullopt, unwrapped(settings_),
                   home_);
}

void game_front::open_practice(world& w) {
    const evilsphere* s = w.first<evilsphere>();
    const pack& p = s ? s->played() : *builtin_pack();
    practice_view v;
    v.pack = p.info.name.empty() ? p.info.id : p.info.name;
    for (const attack* a : p.playable()) v.attacks.push_back(a->name);
    v.now = only_attack_;
    if (v.now)
        if (const auto at = std::find(v.attacks.begin(), v.attacks.end(), *v.now);
            at != v.attacks.end())
            v.focus = static_cast<int>(at - v.attacks.begin());
    practice_page_ = std::move(v);
}

void game_front::answer_page(const menu_moves& m) {
    if (stats_) {
        answer_stats(m);
        return;
    }
    if (reload_refused_) {
        if (m.back || m.accept || m.release) reload_refused_.reset();
        return;
    }
    if (practice_page_) {
        const practice_answer a = answer_practice_page(*practice_page_, m);
        if (a.practise)
            practice_asked_ = practice_page_->attacks[static_cast<std::size_t>(*a.practise)];
        if (a.back || a.practise) practice_page_.reset();
        return;
    }
    if (!packs_) return;
    shelf_answer a = packs_->answer(m);
    if (a.play) pack_asked_ = std::move(a.play);
    if (a.back || pack_asked_) packs_.reset();
}

void game_front::show_tab(int tab) {
    stats_world& w = stats_->world;
    w.tab = tab;
    w.focus = 0;
    w.note.clear();
    if (const auto span = w.span()) {
        boards_->ask_world(*span);
        w.board = boards_->world(*span);
    }
}

void game_front::watch_line() {
    stats_world& w = stats_->world;
    const world_line* l = w.line(w.focus);
    if (!l) return;
    boards_->ask_watch(l->run);
    w.note = "Downloading " + l->name + "'s run of " + std::to_string(l->score) + " s\u2026";
}

void game_front::answer_stats(const menu_moves& m) {
    stats_world& w = stats_->world;
    std::optional<int> tab_clicked, line_clicked;
    if (m.release && m.pointer) {
        tab_clicked = stats_tab_at(*stats_, *m.pointer);
        line_clicked = stats_line_at(*stats_, *m.pointer);
    }
    if (m.back) {
        stats_.reset();
        return;
    }
    // Left and right, or a click on a tab, go from view to view.
    int to = w.tab;
    if (w.available) to = ((w.tab + m.right - m.left) % stats_tabs + stats_tabs) % stats_tabs;
    if (tab_clicked) to = *tab_clicked;
    if (to != w.tab) {
        show_tab(to);
        return;
    }
    if (w.tab == 0) {
        // The player's own view goes as it always has: a choice or a click leaves it.
        if (m.accept || (m.release && !tab_clicked)) stats_.reset();
        return;
    }
    if (w.lines() > 0) w.focus = std::clamp(w.focus + m.down - m.up, 0, w.lines() - 1);
    if (m.pointer_moved && m.pointer)
        if (const auto l = stats_line_at(*stats_, *m.pointer)) w.focus = *l;
    if (line_clicked) {
        w.focus = *line_clicked;
        watch_line();
    } else if (m.accept) {
        watch_line();
    }
}

bool game_front::take_event(const SDL_Event& e, world& w, vec2 px, const fit_rect& fit,
                            bool title_free, const controls& keys) {
    if (viewer_) {
        // Back as on every page: Escape, the player's own pause keys or the pad's B.
        const bool pause_key = e.type == SDL_KEYDOWN && !e.key.repeat &&
                               keys.action_of(e.key.keysym.sym) == action::pause;
        if (key_down(e, SDLK_ESCAPE) || pause_key || pad_down(e, SDL_CONTROLLER_BUTTON_B))
            viewer_->leave();
        if (key_down(e, SDLK_f) || pad_down(e, SDL_CONTROLLER_BUTTON_A)) viewer_->faster();
        return !lets_go(e);
    }
    // The ticks go on under the Stats and Packs pages, and their keys, pads and clicks reach
    // them.
    if (page_shown()) return false;
    if (!title_free || !title_showing(w)) {
        pressed_link_.reset();
        return false;
    }
    // The player's own keys come first: a key bound to an action is that action's.
    const auto own = [&](SDL_Keycode k) { return key_down(e, k) && !keys.action_of(k); };
    if (own(SDLK_s) || pad_down(e, SDL_CONTROLLER_BUTTON_X)) {
        open_stats(w);
        return true;
    }
    if (own(SDLK_k) || pad_down(e, SDL_CONTROLLER_BUTTON_LEFTSTICK)) {
        open_packs();
        return true;
    }
    if (own(SDLK_t) || pad_down(e, SDL_CONTROLLER_BUTTON_RIGHTSTICK)) {
        open_practice(w);
        return true;
    }
    if ((own(SDLK_w) || pad_down(e, SDL_CONTROLLER_BUTTON_Y)) && best_score_) {
        watch_best();
        return true;
    }

    if (!is_left_button(e)) return false;
    const auto at = link_at(links(), display_to_overlay(fit, view_width, view_height, px));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A press on a link is the link's, not the field's.
        pressed_link_ = at;
        return at.has_value();
    }
    if (!pressed_link_) return false;
    const title_link pressed = *pressed_link_;
    pressed_link_.reset();
    if (at == pressed) {
        if (pressed == title_link::stats) open_stats(w);
        if (pressed == title_link::packs) open_packs();
        if (pressed == title_link::practice) open_practice(w);
        if (pressed == title_link::watch) watch_best();
        if (pressed == title_link::daily) board_asked_ = board_for::daily;
        if (pressed == title_link::all_time) board_asked_ = board_for::all_time;
    }
    return true;
}

void game_front::draw(world& w, frame& f, bool title_free) const {
    if (reload_refused_)
        draw_reload_notice(reload_refused_->first, reload_refused_->second, f);
    else if (stats_)
        draw_stats_page(*stats_, f);
    else if (packs_)
        packs_->draw(f);
    else if (practice_page_)
        draw_practice_page(*practice_page_, f);
    else if (title_free && title_showing(w))
        draw_title_links(links(), f);
}

} // namespace gyre
