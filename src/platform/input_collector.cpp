#include "platform/input_collector.h"

namespace gyre {

bool game_key(SDL_Keycode k, key& out) {
    switch (k) {
    case SDLK_LEFT:
        out = key::left;
        return true;
    case SDLK_RIGHT:
        out = key::right;
        return true;
    case SDLK_r:
        out = key::r;
        return true;
    case SDLK_c:
        out = key::c;
        return true;
    case SDLK_BACKSPACE:
        out = key::backspace;
        return true;
    default:
        return false;
    }
}

bool input_collector::handle(const SDL_Event& e) {
    key k{};
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!game_key(e.key.keysym.sym, k)) return false;
        if (!e.key.repeat && !(held_ & input_frame::bit(k))) pressed_ |= input_frame::bit(k);
        held_ |= input_frame::bit(k);
        return true;
    case SDL_KEYUP:
        if (!game_key(e.key.keysym.sym, k)) return false;
        held_ &= ~input_frame::bit(k);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        button_ = true;
        down_seen_ = true;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        button_ = false;
        return true;
    case SDL_WINDOWEVENT:
        // Keys let go while another window had the focus would otherwise stay down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            held_ = 0;
            button_ = false;
        }
        return false;
    default:
        return false;
    }
}

input_frame input_collector::take(const view_spec& view, const fit_rect& fit, vec2 pointer_px) {
    input_frame in;
    // A key tapped between two steps still counts as held in the next one.
    in.held = held_ | pressed_;
    in.pressed = pressed_;
    pressed_ = 0;
    bool b = button_;
    // A click quicker than a step: held in this step, released in the next.
    if (down_seen_ && !b && !was_button_) b = true;
    down_seen_ = false;
    in.button = b;
    in.released = was_button_ && !b;
    was_button_ = b;
    in.pointer = display_to_field(view, fit, pointer_px);
    return in;
}

} // namespace gyre
