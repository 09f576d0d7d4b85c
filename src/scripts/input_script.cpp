/*
 * Parses a script of timed keyboard, mouse, gamepad and focus events and plays it back as one
 * tick_input per loop tick. The parser gives up at the first bad line, so a parsed script holds
 * well-formed events in step order. The driver applies those that are due and carries held keys,
 * stick, button and pointer over to later ticks, while presses and focus changes belong to one
 * tick. A click is spread over two ticks by looking one tick ahead, and its target is looked up in
 * the world at each of them.
 */
#include "scripts/input_script.h"
#include "core/world.h"
#include "scripts/line_reader.h"
#include <algorithm>

namespace gyre {

namespace {

// The words from `first` to the one before the last, joined by single spaces: a key's name
// may be more than one word ("left shift").
std::string middle_words(const std::vector<std::string>& w, std::size_t first) {
    std::string out;
    // The last word is left out because it says down or up: the words key, left, shift, down with
    // `first` at 1 give "left shift".
    for (std::size_t i = first; i + 1 < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

bool down_or_up(const std::string& word, bool& down) {
    if (word != "down" && word != "up") return false;
    down = word == "down";
    return true;
}

} // namespace

result<std::vector<script_event>> parse_input_script(const std::string& text,
                                                     const key_names& names) {
    std::vector<script_event> events;
    auto lines = read_step_lines(text, "input script");
    if (!lines) return failure{lines.error()};
    for (const step_line& l : *lines) {
        const std::vector<std::string>& w = l.words;
        auto fail = [&l](const std::string& why) {
            return line_failure("input script", l.number, why);
        };
        // The braces matter: `what` has no default of its own, and they set it to key_down until a
        // branch below sets the real type.
        script_event e{};
        e.step = l.step;
        const std::string& verb = w[0];
        bool down = false;
        if (verb == "key") {
            if (w.size() < 3) return fail("expected 'S key NAME down|up'");
            const std::string name = middle_words(w, 1);
            const auto k = names.code(name);
            if (!k) return fail("unknown key '" + name + "' (left, right, return, space, a, ...)");
            if (!down_or_up(w.back(), down))
                return fail("expected down or up, not '" + w.back() + "'");
            e.what = down ? script_event::type::key_down : script_event::type::key_up;
            e.k = *k;
        } else if (verb == "pointer") {
            if (w.size() != 3) return fail("expected 'S pointer X Y'");
            if (!read_real(w[1], e.pointer.x) || !read_real(w[2], e.pointer.y))
                return fail("the pointer needs two numbers");
            e.what = script_event::type::pointer;
        } else if (verb == "button") {
            if (w.size() != 2 || !down_or_up(w[1], down))
                return fail("expected 'S button down|up'");
            e.what = down ? script_event::type::button_down : script_event::type::button_up;
        } else if (verb == "click") {
            if (w.size() != 2) return fail("expected 'S click KIND'");
            const auto k = kind_from_name(w[1]);
            if (!k) return fail("unknown kind '" + w[1] + "'");
            e.what = script_event::type::click;
            e.kind = *k;
        } else if (verb == "pad" && w.size() >= 2 && w[1] == "axis") {
            // This branch must stand before the general pad one, which would take "axis" for a
            // button's name and refuse a line such as "pad axis leftx 0.5" for its word count.
            if (w.size() != 4 || (w[2] != "leftx" && w[2] != "lefty"))
                return fail("expected 'S pad axis leftx|lefty VALUE'");
            // Both ends are allowed. read_real has already refused inf and nan, so the two
            // comparisons are enough.
            if (!read_real(w[3], e.value) || e.value < -1 || e.value > 1)
                return fail("an axis is a number from -1 to 1, not '" + w[3] + "'");
            e.what = script_event::type::pad_axis;
            e.across = w[2] == "leftx";
        } else if (verb == "pad") {
            if (w.size() != 3) return fail("expected 'S pad NAME down|up'");
            const auto b = pad_button_from_name(w[1]);
            if (!b)
                return fail("unknown pad button '" + w[1] + "' (a, b, start, back, dpleft, ...)");
            if (!down_or_up(w[2], down)) return fail("expected down or up, not '" + w[2] + "'");
            e.what = down ? script_event::type::pad_down : script_event::type::pad_up;
            e.button = *b;
        } else if (verb == "focus") {
            if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained"))
                return fail("expected 'S focus lost|gained'");
            e.what = script_event::type::focus;
            e.focus = w[1] == "lost" ? focus_change::lost : focus_change::gained;
        } else {
            return fail("unknown event '" + verb + "' (key, pointer, button, click, pad, focus)");
        }
        events.push_back(e);
    }
    return events;
}

script_driver::script_driver(std::vector<script_event> events) : events_(std::move(events)) {}

const tick_input& script_driver::next(std::uint64_t tick, world& w) {
    // One tick_input is reused and returned by reference, so what a caller got from the last call
    // changes here.
    in_.clear();
    bool click_now = false;
    kind_id click_kind = kind_id::count;
    for (; at_ < events_.size() && events_[at_].step <= tick; ++at_) {
        const script_event& e = events_[at_];
        switch (e.what) {
        case script_event::type::key_down:
            // A repeated down is no new press, and held_ lists each key once.
            if (std::find(held_.begin(), held_.end(), e.k) == held_.end()) {
                held_.push_back(e.k);
                in_.pressed.push_back(e.k);
            }
            break;
        case script_event::type::key_up:
            std::erase(held_, e.k);
            break;
        case script_event::type::pointer:
            pointer_ = e.pointer;
            break;
        case script_event::type::button_down:
            button_ = true;
            break;
        case script_event::type::button_up:
            button_ = false;
            break;
        case script_event::type::click:
            click_now = true;
            click_kind = e.kind;
            // Ends a hold begun by an earlier button down as well; a later down in the same tick
            // would start a new one.
            button_ = false;
            break;
        case script_event::type::pad_down:
            if (!(pad_held_ & pad_bit(e.button))) in_.pad_pressed |= pad_bit(e.button);
            pad_held_ |= pad_bit(e.button);
            break;
        case script_event::type::pad_up:
            pad_held_ &= ~pad_bit(e.button);
            break;
        case script_event::type::pad_axis:
            (e.across ? leftx_ : lefty_) = e.value;
            break;
        case script_event::type::focus:
            in_.focus = e.focus;
            break;
        }
    }
    // A click at the next step holds the button over its target in this one.
    bool click_next = false;
    kind_id next_kind = kind_id::count;
    // Only looks ahead: at_ stays put, so the click is still applied in its own tick. A click at
    // step 10 is seen here in tick 9, which moves the pointer to the target and holds the button;
    // tick 10 then gives the release. A click at step 1 has no earlier tick to be held in.
    for (std::size_t i = at_; i < events_.size() && events_[i].step == tick + 1; ++i)
        if (events_[i].what == script_event::type::click) {
            click_next = true;
            next_kind = events_[i].kind;
        }
    // A click due now has the pointer before one due next: with clicks at 10 and 11, tick 10 aims
    // at the first one's kind.
    const kind_id target = click_now ? click_kind : click_next ? next_kind : kind_id::count;
    // If the world has no such entity, the pointer stays where it was and the click still happens
    // there.
    if (target != kind_id::count)
        if (const entity* e = w.first_of(target)) pointer_ = e->pos();
    const bool button = button_ || click_next;
    bool released = was_button_ && !button;
    // The comparison above misses some clicks: with clicks at 10 and 11 the button is held again
    // in tick 10, and at step 1 it was never down.
    if (click_now) released = true; // the script promises a release here
    in_.held = held_;
    in_.pad_held = pad_held_;
    in_.pad_leftx = leftx_;
    in_.pad_lefty = lefty_;
    in_.button = button;
    in_.released = released;
    in_.pointer = pointer_;
    was_button_ = button;
    return in_;
}

} // namespace gyre
