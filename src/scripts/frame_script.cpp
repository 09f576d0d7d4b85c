/*
 * Reads recorded input from text, writes it back as lines, and plays it to a world as one input
 * frame per step. Parsing turns each line into a replay_event and gives up at the first bad one;
 * event_line goes the other way, and both rely on one table of key names. The driver walks the
 * events with a cursor that only moves forward, carrying held keys, button and pointer from step
 * to step, while presses and releases last a single frame. Steps must therefore be asked for in
 * rising order.
 */
#include "scripts/frame_script.h"
#include "core/real_text.h"
#include "scripts/line_reader.h"
#include <charconv>

namespace gyre {

namespace {

// Indexed by the value of key, so the order here must match the enum's; a name out of place would
// make reading and writing pick the wrong key.
constexpr const char* key_names[] = {"left", "right", "r", "c", "backspace", "start"};

void append_real(std::string& out, double v) {
    char buf[32];
    const auto r = real_to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

} // namespace

std::optional<key> world_key_from_name(std::string_view name) {
    for (unsigned k = 0; k < static_cast<unsigned>(key::count); ++k)
        if (name == key_names[k]) return static_cast<key>(k);
    return std::nullopt;
}

const char* world_key_name(key k) {
    const auto i = static_cast<unsigned>(k);
    // A value past the table, count included, gives "?", which parse_replay_events would refuse as
    // an unknown key.
    return i < static_cast<unsigned>(key::count) ? key_names[i] : "?";
}

result<std::vector<replay_event>> parse_replay_events(const std::string& text,
                                                      const std::string& what) {
    std::vector<replay_event> events;
    auto lines = read_step_lines(text, what);
    if (!lines) return failure{lines.error()};
    for (const step_line& l : *lines) {
        const std::vector<std::string>& w = l.words;
        auto fail = [&](const std::string& why) { return line_failure(what, l.number, why); };
        replay_event e;
        e.line = l.number;
        e.step = l.step;
        if (w[0] == "key") {
            if (w.size() != 3) return fail("expected 'S key NAME down|up|hold'");
            const auto k = world_key_from_name(w[1]);
            if (!k) return fail("unknown key '" + w[1] + "' (left, right, start, r, c, backspace)");
            e.k = *k;
            if (w[2] == "down")
                e.what = replay_event::type::key_down;
            else if (w[2] == "up")
                e.what = replay_event::type::key_up;
            else if (w[2] == "hold")
                e.what = replay_event::type::key_hold;
            else
                return fail("expected down, up or hold, not '" + w[2] + "'");
        } else if (w[0] == "pointer") {
            if (w.size() != 3) return fail("expected 'S pointer X Y'");
            if (!read_real(w[1], e.pointer.x) || !read_real(w[2], e.pointer.y))
                return fail("the pointer needs two numbers");
            e.what = replay_event::type::pointer;
        } else if (w[0] == "button") {
            if (w.size() != 2) return fail("expected 'S button down|up|release|cancel'");
            if (w[1] == "down")
                e.what = replay_event::type::button_down;
            else if (w[1] == "up")
                e.what = replay_event::type::button_up;
            else if (w[1] == "release")
                e.what = replay_event::type::button_release;
            else if (w[1] == "cancel")
                e.what = replay_event::type::button_cancel;
            else
                return fail("expected 'S button down|up|release|cancel'");
        } else {
            return fail("unknown event '" + w[0] + "' (key, pointer, button)");
        }
        events.push_back(e);
    }
    return events;
}

std::string event_line(const replay_event& e) {
    std::string out = std::to_string(e.step);
    switch (e.what) {
    case replay_event::type::key_down:
    case replay_event::type::key_up:
    case replay_event::type::key_hold:
        out += " key ";
        out += world_key_name(e.k);
        out += e.what == replay_event::type::key_down ? " down"
               : e.what == replay_event::type::key_up ? " up"
                                                      : " hold";
        break;
    case replay_event::type::pointer:
        out += " pointer ";
        append_real(out, e.pointer.x);
        out += ' ';
        append_real(out, e.pointer.y);
        break;
    case replay_event::type::button_down:
        out += " button down";
        break;
    case replay_event::type::button_up:
        out += " button up";
        break;
    case replay_event::type::button_release:
        out += " button release";
        break;
    case replay_event::type::button_cancel:
        out += " button cancel";
        break;
    }
    return out;
}

input_frame frame_driver::next(std::uint64_t step) {
    std::uint32_t pressed = 0;
    bool release = false, cancel = false;
    // Takes everything due up to this step, so events of steps that were passed over are applied
    // late rather than lost.
    for (; at_ < events_.size() && events_[at_].step <= step; ++at_) {
        const replay_event& e = events_[at_];
        const std::uint32_t bit = input_frame::bit(e.k);
        switch (e.what) {
        case replay_event::type::key_down:
            // A key already held is not pressed again: down at step 5 and again at step 9, with no
            // up between, gives one press, at step 5.
            if (!(held_ & bit)) pressed |= bit;
            held_ |= bit;
            break;
        case replay_event::type::key_up:
            // The press is left standing, so a down and an up in one step still report a press,
            // with the key not held.
            held_ &= ~bit;
            break;
        case replay_event::type::key_hold:
            held_ |= bit;
            break;
        case replay_event::type::pointer:
            pointer_ = e.pointer;
            break;
        case replay_event::type::button_down:
            button_ = true;
            break;
        case replay_event::type::button_up:
            button_ = false;
            break;
        case replay_event::type::button_release:
            button_ = false;
            release = true;
            // Of a release and a cancel in one step the later one wins, so each clears the other's
            // flag.
            cancel = false;
            break;
        case replay_event::type::button_cancel:
            button_ = false;
            cancel = true;
            release = false;
            break;
        }
    }
    input_frame in;
    in.held = held_;
    in.pressed = pressed;
    in.button = button_;
    // A plain up counts as let go only if the previous frame ended with the button down. Down at
    // step 3 and up at step 4 release at 4; down and up both in step 4 release nothing, and such a
    // click needs button_release. A cancel hides the change from down to up.
    in.released = release || (was_button_ && !button_ && !cancel);
    in.pointer = pointer_;
    was_button_ = button_;
    return in;
}

} // namespace gyre
