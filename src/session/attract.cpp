#include "session/attract.h"
#include "core/world.h"
#include "director/sound_option.h"
#include <cmath>

namespace gyre {

namespace {

// The pointer as the player moves it: on the screen where there is one, else in the field.
vec2 pointer_of(const tick_input& in) {
    return in.screen_pointer ? *in.screen_pointer : in.pointer;
}

void strip(std::vector<key_code>& keys, key_code k) {
    std::erase(keys, k);
}

} // namespace

bool wakes_from_demo(const tick_input& in) {
    return !in.held.empty() || !in.pressed.empty() || in.pad_held || in.pad_pressed ||
           stick_pushed(in) || in.button || in.released;
}

bool any_input(const tick_input& in, const std::optional<vec2>& before) {
    if (wakes_from_demo(in) || in.focus != focus_change::none) return true;
    if (!before) return false;
    const vec2 now = pointer_of(in);
    // Below a hundredth of a unit is the arithmetic of the mapping, not a hand.
    return std::fabs(now.x - before->x) > 0.01 || std::fabs(now.y - before->y) > 0.01;
}

attract_mode::attract_mode(attract_services s)
    : launch_(std::move(s.launch)), out_(s.out), only_attack_(s.only_attack),
      steering_(s.steering) {
    seeds_.seed(s.seeds.seed());
}

void attract_mode::drop_demo() {
    showing_ = false;
    if (!demo_) return;
    // Its copy may be in the middle of a plan: it is let go of once it is through.
    leaving_.push_back(demo_->let_go());
    demo_.reset();
}

void attract_mode::wake(const tick_input& in) {
    drop_demo();
    idle_ = 0;
    for (key_code k : in.held) keys_.push_back(k);
    for (key_code k : in.pressed)
        if (!in.is_held(k)) keys_.push_back(k);
    pads_ |= in.pad_held | in.pad_pressed;
    stick_ = stick_ || stick_pushed(in);
    button_ = button_ || in.button || in.released;
    just_woken_ = true;
}

void attract_mode::finish() {
    drop_demo();
    idle_ = 0;
}

const tick_input& attract_mode::filter(const tick_input& in) {
    if (keys_.empty() && !pads_ && !stick_ && !button_) return in;
    // A key or pad button that went down again since the tick that ended the demo is the
    // title's, though no tick saw it up in between.
    if (!just_woken_) {
        std::erase_if(keys_, [&](key_code k) { return in.was_pressed(k); });
        pads_ &= ~in.pad_pressed;
    }
    just_woken_ = false;
    filtered_ = in;
    for (key_code k : keys_) {
        strip(filtered_.held, k);
        strip(filtered_.pressed, k);
        strip(filtered_.repeated, k);
    }
    // Each is let go of once it is up.
    std::erase_if(keys_, [&](key_code k) { return !in.is_held(k); });
    filtered_.pad_held &= ~pads_;
    filtered_.pad_pressed &= ~pads_;
    pads_ &= in.pad_held;
    if (stick_) {
        filtered_.pad_leftx = filtered_.pad_lefty = 0;
        stick_ = stick_pushed(in);
    }
    if (button_) {
        // The release that ends the press is the demo's too: over the play button it would
        // start a run.
        filtered_.released = false;
        if (in.released)
            button_ = false;
        else
            filtered_.button = false;
    }
    return filtered_;
}

void attract_mode::count(const tick_input& in, bool on_title, const world& game) {
    std::erase_if(leaving_, [](const std::unique_ptr<demo_lead>& l) { return !l || l->done(); });
    const bool active = any_input(in, pointer_);
    pointer_ = pointer_of(in);
    if (showing_) return;
    if (!on_title || active) {
        idle_ = 0;
        drop_demo();
        return;
    }
    ++idle_;
    if (idle_ == attract_idle_ticks - demo_head_start) {
        demo_start s;
        s.launch = launch_;
        s.only_attack = only_attack_;
        s.seed = seeds_.next();
        s.out = out_;
        s.steering = steering_;
        if (const sound_option* toggle = game.first<sound_option>()) s.sound = toggle->state;
        demo_ = std::make_unique<demo_run>(s);
    }
    if (idle_ < attract_idle_ticks || !demo_) return;
    idle_ = 0;
    showing_ = true;
    ++started_;
}

} // namespace gyre
