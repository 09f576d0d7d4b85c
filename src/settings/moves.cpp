/*
 * Boils one tick of raw input down to the moves a menu acts on, with keyboard, pad and mouse taken
 * together. Key moves come from counting strikes in the tick's pressed and repeated lists, while
 * held pad directions are timed here by counting ticks. Those counts, the last pointer and the
 * last button state carry over between calls, so one reader should see each tick once and in
 * order.
 */
#include "settings/moves.h"
#include <algorithm>

namespace gyre {

namespace {

// How often the keys went down or repeated at this tick.
int struck(const tick_input& in, std::initializer_list<key_code> keys) {
    int n = 0;
    for (key_code k : keys) {
        // An unused binding place holds none, which must not count as a strike.
        if (k == keys::none) continue;
        n += static_cast<int>(std::count(in.pressed.begin(), in.pressed.end(), k));
        n += static_cast<int>(std::count(in.repeated.begin(), in.repeated.end(), k));
    }
    return n;
}

int struck(const tick_input& in, const action_keys& keys) {
    return struck(in, {keys[0], keys[1]});
}

} // namespace

menu_moves move_reader::read(const tick_input& in, const controls& c) {
    menu_moves m;
    // The pad's four directions from the d-pad and the stick alike, each repeating when held.
    const bool pad_dir[4] = {
        in.pad_is_held(pad_button::dpup) || in.pad_lefty <= -stick_dead_zone,
        in.pad_is_held(pad_button::dpdown) || in.pad_lefty >= stick_dead_zone,
        in.pad_is_held(pad_button::dpleft) || in.pad_leftx <= -stick_dead_zone,
        in.pad_is_held(pad_button::dpright) || in.pad_leftx >= stick_dead_zone,
    };
    const pad_button buttons[4] = {pad_button::dpup, pad_button::dpdown, pad_button::dpleft,
                                   pad_button::dpright};
    bool pad_move[4] = {};
    for (int d = 0; d < 4; ++d) {
        // A new press starts over, however soon after the last it came.
        if (!pad_dir[d] || in.pad_was_pressed(buttons[d])) held_for_[d] = 0;
        if (!pad_dir[d]) continue;
        // t is the number of ticks held before this one: with a delay of 24 and a repeat every 6,
        // moves fall at t = 0, 24, 30, 36.
        const int t = held_for_[d]++;
        pad_move[d] =
            t == 0 || (t >= pad_repeat_delay && (t - pad_repeat_delay) % pad_repeat_every == 0);
    }
    // The arrows count once even when bound to steering as well.
    const auto but_arrow = [&](action a, key_code arrow) {
        const action_keys& k = c.of(a);
        // With left bound to Left and A, only A is counted here, as the caller adds the arrow
        // itself.
        return struck(in, {k[0] == arrow ? keys::none : k[0], k[1] == arrow ? keys::none : k[1]});
    };
    m.up = pad_move[0] + struck(in, {keys::up});
    m.down = pad_move[1] + struck(in, {keys::down});
    m.left = pad_move[2] + struck(in, {keys::left}) + but_arrow(action::left, keys::left);
    m.right = pad_move[3] + struck(in, {keys::right}) + but_arrow(action::right, keys::right);
    m.accept = in.pad_was_pressed(pad_button::a) ||
               struck(in, {keys::enter, keys::keypad_enter, keys::space}) > 0 ||
               struck(in, c.of(action::start)) > 0;
    m.back = in.pad_was_pressed(pad_button::b) || struck(in, {keys::escape}) > 0 ||
             struck(in, c.of(action::pause)) > 0;
    // Repeats are left out, so a key still held down is not taken for a rebinding.
    if (!in.pressed.empty()) m.key = in.pressed.front();
    m.text = in.text;
    m.erase = struck(in, {keys::backspace}) > 0;
    m.enter = struck(in, {keys::enter, keys::keypad_enter}) > 0;
    m.escape = struck(in, {keys::escape}) > 0;
    m.pad_y = in.pad_was_pressed(pad_button::y);
    m.pad_b = in.pad_was_pressed(pad_button::b);
    m.pointer = in.screen_pointer;
    // Compared before last_pointer_ is replaced; the first pointer seen has nothing to differ
    // from.
    m.pointer_moved =
        in.screen_pointer && last_pointer_ &&
        (in.screen_pointer->x != last_pointer_->x || in.screen_pointer->y != last_pointer_->y);
    if (in.screen_pointer) last_pointer_ = in.screen_pointer;
    // Needs the previous tick's button, so was_button_ is updated only afterwards.
    m.press = in.button && !was_button_;
    m.release = in.released;
    was_button_ = in.button;
    return m;
}

} // namespace gyre
