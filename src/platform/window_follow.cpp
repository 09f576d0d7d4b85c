// What the window follows of the game between its frames: the boards, the session's asks,
// the display and the desktop, the music.
#include "menus/boards_status.h"
#include "platform/audio.h"
#include "platform/window_game.h"
#include "settings/options.h"
#include <algorithm>

namespace gyre {

// Called from within a tick whose input is already chosen, so the start can only be pressed in the
// next one.
void window_game::begin_board_run(board_for b) {
    const auto t = o_.boards ? o_.boards->take_ticket(b) : std::nullopt;
    if (t) {
        // The seed goes in before the world begins, which is to start from it.
        seeds_.next(t->seed);
        stack_.game().start_numbered(0, 1);
        front_.world_began(stack_.game());
        front_.board_run_began(*t);
        // A fresh glide holds nothing of the old world, so no picture blends from it into the new
        // one.
        glide_ = frame_glide{};
    } else {
        front_.board_unreachable(b);
    }
    // Set with or without a ticket: a board out of reach still gives a run.
    press_start_ = true;
}

void window_game::follow_boards() {
    front_.follow_boards();
    stack_.session().set_standing(front_.standing());
    stack_.session().set_boards(boards_status(o_.boards));
}

void window_game::follow_boards_page() {
    const menu_outcome& asked = stack_.session().boards_asked();
    boards_port* b = o_.boards;
    if (!b) return;
    if (asked.boards_on) b->turn(*asked.boards_on);
    if (asked.boards_name) {
        // An empty answer means the name was taken; a registered player is then told that the
        // server still shows the first one.
        if (const std::string why = b->rename(*asked.boards_name); !why.empty())
            stack_.session().tell("Not a name: " + why + ".");
        else if (b->glance().registered)
            stack_.session().tell(
                "The server keeps the name it first knew you by; delete your runs "
                "to start afresh under this one.");
    }
    if (asked.boards_made_up_name) b->make_up_name();
    if (asked.boards_delete) b->delete_runs();
}

void window_game::set_fullscreen(bool on) {
    fullscreen_ = on;
    SDL_SetWindowFullscreen(s_.window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Fullscreen can change whether presents wait for the display at all.
    look_at_display(true);
}

void window_game::look_at_display(bool anyway) {
    const display_info now = display_of(s_.window.get());
    if (now == display_ && !anyway) return;
    display_ = now;
    pacer_.display_changed(now.refresh_hz);
}

// Measured before the frame's ticks, because the pointer's conversion uses these sizes. An output
// of 0 pixels is painted as 1.
result<void> window_game::fit_display() {
    SDL_GetRendererOutputSize(s_.renderer.get(), &display_w_, &display_h_);
    return s_.painter.resize(std::max(display_w_, 1), std::max(display_h_, 1));
}

// In a window 800 units wide over 1600 pixels, x = 100 gives 200. The cast comes before the
// division, so fractions survive.
vec2 window_game::window_to_display(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s_.window.get(), &ww, &wh);
    return {x * static_cast<double>(display_w_) / std::max(ww, 1),
            y * static_cast<double>(display_h_) / std::max(wh, 1)};
}

vec2 window_game::pointer_px() const {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    return window_to_display(mx, my);
}

// A tick that stepped the world wins over a demo; a paused run with no demo showing leaves the
// music alone.
void window_game::follow_music(bool stepped) {
    if (stepped)
        music_.follow_play(stack_.game());
    else if (world* demo = stack_.session().demo_world(); demo && stack_.session().demo_shown())
        music_.follow_demo(*demo, stack_.session().attract()->demos_started());
}

// A viewer rules out a run even once its replay is done, so then neither counts as playing.
void window_game::follow_desktop() {
    const replay_viewer* v = front_.viewer();
    const bool run = !v && !front_.holding_world() && stack_.session().in_run() &&
                     !stack_.session().paused() && !stack_.session().menus().open() &&
                     !stack_.session().demo_shown();
    const bool replay = v && v->state() != viewing::done;
    desk_.follow(run, replay);
}

void window_game::keep_place() {
    if (!o_.watch) desk_.keep_place(storage_);
}

// The two counts are unrelated, so a difference means something only while the same viewer, or
// none, stands at both readings.
std::uint64_t window_game::ticks_shown() {
    if (replay_viewer* v = front_.viewer()) return v->game().step_number();
    return stack_.session().ticks();
}

void window_game::follow_session() {
    if (stack_.session().stats_asked()) front_.open_stats(stack_.game());
    follow_boards_page();
    // Acts only on a change, so the device is paused or resumed once and not on every tick.
    if (audio_ && stack_.session().paused() != audio_paused_) {
        audio_paused_ = stack_.session().paused();
        if (audio_paused_)
            audio_->pause();
        else
            audio_->resume();
    }
    if (stack_.session().run_ended()) input_.pads().rumble();
    // set_fullscreen updates fullscreen_, so the next tick finds both equal. A toggle by key must
    // also change the option, or this would undo it.
    if (stack_.session().options().on(option::fullscreen) != fullscreen_)
        set_fullscreen(stack_.session().options().on(option::fullscreen));
}

} // namespace gyre
