/*
 * Parses the text of timed events into a list whose steps never go back, then plays that list as
 * one input frame per step. Parsing stops at the first bad line and returns a failure instead of
 * the events. The driver walks the list once with a cursor, so steps have to be asked for in
 * rising order. Held keys, the button and the pointer carry over between calls, while presses and
 * clicks belong to a single frame.
 */
#include "headless/input_script.h"
#include "core/world.h"
#include <cmath>
#include <sstream>

namespace gyre {

std::optional<key> key_from_name(const std::string& name) {
    if (name == "left") return key::left;
    if (name == "right") return key::right;
    if (name == "r") return key::r;
    if (name == "c") return key::c;
    if (name == "backspace") return key::backspace;
    return std::nullopt;
}

namespace {

// Digits only, so a sign fails, and at most 18 of them, which keeps std::stoull from overflowing
// and throwing. Zero parses but is refused.
bool parse_step(const std::string& word, std::uint64_t& out) {
    if (word.empty() || word.size() > 18) return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    out = std::stoull(word);
    return out >= 1;
}

bool parse_real(const std::string& word, double& out) {
    std::istringstream in(word);
    in >> out;
    // The number must use up the whole word: "1.5" reaches the end of the stream, while "1.5x"
    // stops at the x and fails.
    return !in.fail() && in.eof() && std::isfinite(out);
}

} // namespace

result<std::vector<script_event>> parse_input_script(const std::string& text) {
    std::vector<script_event> events;
    std::istringstream lines(text);
    std::string line;
    // Equal steps pass the check against this, so several events can share a step and keep their
    // order in the text.
    std::uint64_t last = 1;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cut before the words are split, so a line holding only a comment is skipped yet still
        // counts in the line numbers.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [number](const std::string& why) {
            return failure{"input script line " + std::to_string(number) + ": " + why};
        };
        script_event e{script_event::type::pointer, 1, key::left, vec2{}, kind_id::count};
        if (!parse_step(w[0], e.step))
            return fail("'" + w[0] + "' is not a step number (1 or more)");
        if (e.step < last)
            return fail("step " + w[0] + " comes before step " + std::to_string(last));
        last = e.step;
        if (w.size() < 2) return fail("an event is missing after the step");
        const std::string& verb = w[1];
        if (verb == "key") {
            if (w.size() != 4) return fail("expected 'S key NAME down|up'");
            const auto k = key_from_name(w[2]);
            if (!k) return fail("unknown key '" + w[2] + "' (left, right, r, c, backspace)");
            if (w[3] != "down" && w[3] != "up")
                return fail("expected down or up, not '" + w[3] + "'");
            e.what = w[3] == "down" ? script_event::type::key_down : script_event::type::key_up;
            e.k = *k;
        } else if (verb == "pointer") {
            if (w.size() != 4) return fail("expected 'S pointer X Y'");
            if (!parse_real(w[2], e.pointer.x) || !parse_real(w[3], e.pointer.y))
                return fail("the pointer needs two numbers");
            e.what = script_event::type::pointer;
        } else if (verb == "button") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
                return fail("expected 'S button down|up'");
            e.what =
                w[2] == "down" ? script_event::type::button_down : script_event::type::button_up;
        } else if (verb == "click") {
            if (w.size() != 3) return fail("expected 'S click KIND'");
            const auto k = kind_from_name(w[2]);
            if (!k) return fail("unknown kind '" + w[2] + "'");
            e.what = script_event::type::click;
            e.kind = *k;
        } else {
            return fail("unknown event '" + verb + "' (key, pointer, button, click)");
        }
        events.push_back(e);
    }
    return events;
}

script_driver::script_driver(std::vector<script_event> events) : events_(std::move(events)) {}

input_frame script_driver::next(std::uint64_t step, world& w) {
    input_frame in;
    std::uint32_t pressed = 0;
    bool click_now = false;
    kind_id click_kind = kind_id::count;
    // Also takes events of steps that were passed over, so the cursor can't get stuck behind them.
    for (; at_ < events_.size() && events_[at_].step <= step; ++at_) {
        const script_event& e = events_[at_];
        switch (e.what) {
        case script_event::type::key_down:
            // Only a key that was up counts as pressed. A down and an up in the same step still
            // report the press, though the key ends up not held.
            if (!(held_ & input_frame::bit(e.k))) pressed |= input_frame::bit(e.k);
            held_ |= input_frame::bit(e.k);
            break;
        case script_event::type::key_up:
            held_ &= ~input_frame::bit(e.k);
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
            button_ = false;
            break;
        }
    }
    // A click at the next step holds the button over its target in this one.
    bool click_next = false;
    kind_id next_kind = kind_id::count;
    // Peeks without moving the cursor, so the click is still there for its own step. For a click
    // at step 5, step 4 holds the button and step 5 releases it.
    for (std::size_t i = at_; i < events_.size() && events_[i].step == step + 1; ++i)
        if (events_[i].what == script_event::type::click) {
            click_next = true;
            next_kind = events_[i].kind;
        }
    // This step's click wins the pointer over the next one's. With no living target the pointer
    // stays where it was.
    const kind_id target = click_now ? click_kind : click_next ? next_kind : kind_id::count;
    if (target != kind_id::count)
        if (const entity* e = w.first_of(target)) pointer_ = e->pos();
    bool button = button_ || click_next;
    // Comparing with the last frame misses the release of a click at step 1, which had no step to
    // be held in, and of a click followed by another in the next step, which keeps the button
    // down.
    bool released = was_button_ && !button;
    if (click_now) released = true; // the script promises a release here
    in.held = held_;
    in.pressed = pressed;
    in.button = button;
    in.released = released;
    in.pointer = pointer_;
    was_button_ = button;
    return in;
}

} // namespace gyre
