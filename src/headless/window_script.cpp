#include "headless/window_script.h"
#include <algorithm>

namespace gyre {

namespace {

// Both lists of keys, each key once.
void join(std::vector<key_code>& into, const std::vector<key_code>& more) {
    for (const key_code k : more)
        if (std::find(into.begin(), into.end(), k) == into.end()) into.push_back(k);
}

} // namespace

window_script::window_script(std::vector<script_event> events)
    : script_(events), events_(std::move(events)) {}

bool window_script::script_points(std::uint64_t tick) {
    while (scan_ < events_.size() && events_[scan_].step < tick) ++scan_;
    // A pointer event puts the pointer; a click does in its own tick and, holding the button
    // over its target, in the tick before.
    for (std::size_t i = scan_; i < events_.size() && events_[i].step <= tick + 1; ++i) {
        const script_event& e = events_[i];
        if (e.what == script_event::type::click) return true;
        if (e.step == tick && e.what == script_event::type::pointer) return true;
    }
    return false;
}

const tick_input& window_script::next(std::uint64_t tick, world& w, const tick_input& player,
                                      bool player_moved) {
    const bool scripted = script_points(tick);
    placed_ = scripted;
    const tick_input& s = script_.next(tick, w);
    if (scripted)
        player_points_ = false;
    else if (player_moved)
        player_points_ = true;
    in_.clear();
    in_.held = s.held;
    join(in_.held, player.held);
    in_.pressed = s.pressed;
    join(in_.pressed, player.pressed);
    in_.repeated = s.repeated;
    join(in_.repeated, player.repeated);
    in_.pad_held = s.pad_held | player.pad_held;
    in_.pad_pressed = s.pad_pressed | player.pad_pressed;
    // A stick the script holds over rules one the player leaves at rest, and the other way.
    in_.pad_leftx = s.pad_leftx != 0 ? s.pad_leftx : player.pad_leftx;
    in_.pad_lefty = s.pad_lefty != 0 ? s.pad_lefty : player.pad_lefty;
    in_.button = s.button || player.button;
    // Let go by both, or a click the script promises while the player holds nothing.
    in_.released = (was_button_ && !in_.button) || (s.released && !player.button);
    in_.pointer = player_points_ ? player.pointer : s.pointer;
    in_.screen_pointer = player_points_ ? player.screen_pointer : s.screen_pointer;
    in_.focus = s.focus != focus_change::none ? s.focus : player.focus;
    was_button_ = in_.button;
    return in_;
}

} // namespace gyre
