/*
 * Holds a window's place, a pending screenshot and the last wishes sent to the desktop from one
 * frame to the next. Events update the place and set the request; following the play turns the
 * clock and its state into SDL calls; taking the shot uses up the request and leaves a note for
 * later frames. The note must be drawn before the shot is taken, since the standing request is
 * what keeps an older note out of the picture.
 */
#include "platform/window_desk.h"
#include "core/warning.h"
#include "menus/window_note.h"
#include "platform/frame_wait.h"
#include "platform/window_setup.h"
#include "platform/window_shots.h"
#include <chrono>
#include <ctime>
#include <iostream>

namespace gyre {

window_desk::window_desk(SDL_Window* w, const window_place& stored, const window_place& opened,
                         shot_folders folders)
    : window_(w), stored_(stored), opened_(opened), place_(opened), folders_(std::move(folders)) {}

bool window_desk::take_event(const SDL_Event& e) {
    // When no place can be read, the last known one stands.
    if (window_may_have_moved(e))
        if (auto now = place_now(window_)) place_ = *now;
    if (e.type == SDL_MOUSEMOTION) watch_.mouse_moved(now_ns());
    // F12 whatever else is going on: the picture as it is, on the next frame drawn.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) {
        // A held key asks once, though its repeats are still swallowed here.
        if (!e.key.repeat) shot_asked_ = true;
        return true;
    }
    return false;
}

void window_desk::follow(bool run_playing, bool replay_playing) {
    const desktop_wishes w = watch_.update(now_ns(), run_playing, replay_playing);
    // SDL is called only for a wish that changed; asked_ is empty at first, so the first call sets
    // both.
    if (asked_ && w == *asked_) return;
    if (!asked_ || w.pointer_shown != asked_->pointer_shown)
        SDL_ShowCursor(w.pointer_shown ? SDL_ENABLE : SDL_DISABLE);
    if (!asked_ || w.screensaver_allowed != asked_->screensaver_allowed) {
        if (w.screensaver_allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
    asked_ = w;
}

void window_desk::draw_note(frame& f) const {
    if (!shot_asked_ && !note_.empty() && now_ns() < note_until_) draw_window_note(note_, f);
}

void window_desk::take_shot(SDL_Renderer* r, int w, int h) {
    if (!shot_asked_) return;
    // Cleared before saving, so a failed save is not tried again on every frame.
    shot_asked_ = false;
    note_until_ = now_ns() + window_note_ns;
    std::string why = "no pictures folder and no data folder to keep it in";
    if (const auto folder = screenshot_folder(folders_.pictures, folders_.data)) {
        auto saved = save_window_shot(r, w, h, *folder, std::time(nullptr));
        if (saved) {
            note_ = "Screenshot saved to " + shown_path(*saved, folders_.home);
            return;
        }
        why = saved.error();
    }
    warn("cannot save a screenshot: " + why);
    note_ = "Cannot save a screenshot: " + why;
}

void window_desk::keep_place(storage_port& storage) const {
    // A window opened and left where it opened writes nothing.
    if (place_ != opened_) write_window_place(storage, place_, stored_);
}

} // namespace gyre
