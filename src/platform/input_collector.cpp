#include "platform/input_collector.h"
#include "core/field.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// A stick axis as -1 to 1.
double axis_share(Sint16 v) {
    return std::max(-1.0, v / 32767.0);
}

void add_once(std::vector<key_code>& list, key_code k) {
    if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
}

} // namespace

void pad_hub::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    controller_ptr c(SDL_GameControllerOpen(device_index));
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
    if (pads_.count(id)) return; // already open: plugged in before the first look
    pads_[id] = pad{std::move(c)};
}

void pad_hub::open_all() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

bool pad_hub::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // The pad that played going away pauses a run; one nobody touched does not.
        const auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end() && it->second.used) lost_ = true;
        if (it != pads_.end()) pads_.erase(it);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto it = pads_.find(e.cbutton.which);
        if (it == pads_.end() || e.cbutton.button >= static_cast<Uint8>(pad_button::count))
            return true;
        const std::uint32_t bit = pad_bit(static_cast<pad_button>(e.cbutton.button));
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            it->second.used = true;
            if (!(it->second.held & bit)) pressed_ |= bit;
            it->second.held |= bit;
        } else {
            it->second.held &= ~bit;
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.leftx = axis_share(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.lefty = axis_share(e.caxis.value);
        if (std::fabs(it->second.leftx) >= stick_dead_zone ||
            std::fabs(it->second.lefty) >= stick_dead_zone)
            it->second.used = true;
        return true;
    }
    default:
        return false;
    }
}

void pad_hub::take(tick_input& in) {
    // A press shorter than a tick still counts as held in it.
    in.pad_pressed = pressed_;
    in.pad_held = pressed_;
    in.pad_leftx = in.pad_lefty = 0;
    for (const auto& [id, p] : pads_) {
        in.pad_held |= p.held;
        // With two pads, the stick pushed furthest steers.
        if (std::fabs(p.leftx) > std::fabs(in.pad_leftx)) in.pad_leftx = p.leftx;
        if (std::fabs(p.lefty) > std::fabs(in.pad_lefty)) in.pad_lefty = p.lefty;
    }
    pressed_ = 0;
    in.pad_lost = lost_;
    lost_ = false;
}

void pad_hub::rumble() {
    // A pad without a motor says so and feels nothing.
    for (auto& [id, p] : pads_) SDL_GameControllerRumble(p.handle.get(), 0x9000, 0xE000, 180);
}

bool input_collector::handle(const SDL_Event& e) {
    if (pads_.handle(e)) return true;
    switch (e.type) {
    case SDL_KEYDOWN: {
        const key_code k = e.key.keysym.sym;
        if (k == SDLK_UNKNOWN) return false;
        // Two presses of a key between two ticks are two presses for the menus.
        if (e.key.repeat) {
            repeated_.push_back(k);
        } else if (std::find(held_.begin(), held_.end(), k) == held_.end()) {
            held_.push_back(k);
            pressed_.push_back(k);
        }
        return true;
    }
    case SDL_KEYUP:
        std::erase(held_, static_cast<key_code>(e.key.keysym.sym));
        return true;
    case SDL_TEXTINPUT:
        // A name typed on the Online boards page; nothing else reads it. Bounded, so that a
        // flood of events between two ticks costs nothing.
        if (text_.size() < 256) text_ += e.text.text;
        return true;
    case SDL_MOUSEMOTION: {
        // The game's own moves of the mouse come back as motions onto where it put it; the
        // system may merge several into the last.
        const auto own = std::find_if(warps_.begin(), warps_.end(), [&](SDL_Point p) {
            return p.x == e.motion.x && p.y == e.motion.y;
        });
        if (own != warps_.end())
            warps_.erase(warps_.begin(), own + 1);
        else
            moved_ = true;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        button_ = true;
        down_seen_ = true;
        moved_ = true;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        button_ = false;
        moved_ = true;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // Keys let go while another window had the focus would otherwise stay down.
            held_.clear();
            button_ = false;
            focus_ = focus_change::lost;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (focus_ == focus_change::none) focus_ = focus_change::gained;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void input_collector::put_pointer(SDL_Window* w, const view_spec& view, const fit_rect& fit,
                                  SDL_Point display, vec2 field_point) {
    if (view.width <= 0 || display.x <= 0 || display.y <= 0) return;
    const vec2 px = field_to_display(view, fit, field_point);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    // In window units, which a high-density display counts apart from its pixels.
    const int x = std::clamp(static_cast<int>(std::lround(px.x * ww / display.x)), 0, ww - 1);
    const int y = std::clamp(static_cast<int>(std::lround(px.y * wh / display.y)), 0, wh - 1);
    // Already there: a warp would bring no motion to match.
    int mx = -1, my = -1;
    SDL_GetMouseState(&mx, &my);
    if (warps_.empty() ? mx == x && my == y : warps_.back().x == x && warps_.back().y == y) return;
    // Warps the system never answered are forgotten rather than kept waiting for.
    if (warps_.size() >= most_warps) warps_.erase(warps_.begin());
    warps_.push_back({x, y});
    SDL_WarpMouseInWindow(w, x, y);
}

const tick_input& input_collector::take(const view_spec& view, const fit_rect& fit,
                                        vec2 pointer_px) {
    in_.clear();
    // A key tapped between two ticks still counts as held in the next one.
    in_.held = held_;
    for (key_code k : pressed_) add_once(in_.held, k);
    in_.pressed.swap(pressed_);
    pressed_.clear();
    in_.repeated.swap(repeated_);
    repeated_.clear();
    in_.text.swap(text_);
    text_.clear();
    pads_.take(in_);
    bool b = button_;
    // A click quicker than a tick: held in this one, released in the next.
    if (down_seen_ && !b && !was_button_) b = true;
    down_seen_ = false;
    in_.button = b;
    in_.released = was_button_ && !b;
    was_button_ = b;
    in_.pointer = display_to_field(view, fit, pointer_px);
    if (fit.width > 0 && fit.height > 0)
        in_.screen_pointer = vec2{(pointer_px.x - fit.x) * (view_width / fit.width),
                                  (pointer_px.y - fit.y) * (view_height / fit.height)};
    in_.focus = focus_;
    focus_ = focus_change::none;
    in_.pointer_moved = moved_;
    moved_before_take_ = moved_;
    moved_ = false;
    return in_;
}

} // namespace gyre
