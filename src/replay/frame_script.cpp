/*
 * Reads replay events from text, writes them back as lines, and plays them as input frames.
 * Parsing takes one event per line and stops at the first bad one with its line number; the events
 * it returns are in rising order of step, which frame_driver relies on as it walks them once from
 * front to back. The driver carries held keys, button and pointer from step to step, so an event
 * is needed only where something changes.
 */
#include "replay/frame_script.h"
#include "core/real_text.h"
#include <charconv>
#include <cmath>
#include <sstream>

namespace gyre {

namespace {

// Indexed by the number of the key, so the order must follow the key enumeration and there must be
// a name for each value below key::count.
constexpr const char* key_names[] = {"left", "right", "r", "c", "backspace", "start"};

bool parse_step(const std::string& word, std::uint64_t& out) {
    // Eighteen digits always fit in 64 bits, so the conversion below cannot overflow. Signs and
    // spaces fail the digit test, and 0 fails the last check because steps count from 1.
    if (word.empty() || word.size() > 18) return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc{} && out >= 1;
}

// Read to the nearest double, so that the shortest text of a number reads back as that number.
bool parse_real(const std::string& word, double& out) {
    const char* first = word.data();
    const char* last = first + word.size();
    const auto r = real_from_chars(first, last, out);
    // The whole word must be used up, so 1.5x is refused, and so are infinities and NaN.
    return r.ec == std::errc{} && r.ptr == last && std::isfinite(out);
}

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
    return i < static_cast<unsigned>(key::count) ? key_names[i] : "?";
}

result<std::vector<replay_event>> parse_replay_events(const std::string& text,
                                                      const std::string& what) {
    std::vector<replay_event> events;
    std::istringstream lines(text);
    std::string line;
    // Steps may repeat but not fall: 5, 5, 9 is accepted, while 5, 9, 7 fails at the 7. Events of
    // the same step keep the order of their lines, which matters when they are played.
    std::uint64_t last = 1;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A # starts a comment that runs to the end of the line; a line left without words is
        // skipped but still counted, so error messages give the true line number.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            return failure{what + " line " + std::to_string(number) + ": " + why};
        };
        replay_event e;
        e.line = number;
        if (!parse_step(w[0], e.step))
            return fail("'" + w[0] + "' is not a step number (1 or more)");
        if (e.step < last)
            return fail("step " + w[0] + " comes before step " + std::to_string(last));
        last = e.step;
        if (w.size() < 2) return fail("an event is missing after the step");
        if (w[1] == "key") {
            if (w.size() != 4) return fail("expected 'S key NAME down|up|hold'");
            const auto k = world_key_from_name(w[2]);
            if (!k) return fail("unknown key '" + w[2] + "' (left, right, start, r, c, backspace)");
            e.k = *k;
            if (w[3] == "down")
                e.what = replay_event::type::key_down;
            else if (w[3] == "up")
                e.what = replay_event::type::key_up;
            else if (w[3] == "hold")
                e.what = replay_event::type::key_hold;
            else
                return fail("expected down, up or hold, not '" + w[3] + "'");
        } else if (w[1] == "pointer") {
            if (w.size() != 4) return fail("expected 'S pointer X Y'");
            if (!parse_real(w[2], e.pointer.x) || !parse_real(w[3], e.pointer.y))
                return fail("the pointer needs two numbers");
            e.what = replay_event::type::pointer;
        } else if (w[1] == "button") {
            if (w.size() != 3) return fail("expected 'S button down|up|release|cancel'");
            if (w[2] == "down")
                e.what = replay_event::type::button_down;
            else if (w[2] == "up")
                e.what = replay_event::type::button_up;
            else if (w[2] == "release")
                e.what = replay_event::type::button_release;
            else if (w[2] == "cancel")
                e.what = replay_event::type::button_cancel;
            else
                return fail("expected 'S button down|up|release|cancel'");
        } else {
            return fail("unknown event '" + w[1] + "' (key, pointer, button)");
        }
        events.push_back(e);
    }
    return events;
}

// Gives the line without a line break, in the form that parse_replay_events reads.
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

// Must be called with rising steps, since events already passed are not looked at again. Keys,
// button and pointer show their state after the last event of the step, while presses and releases
// are gathered over the whole step.
input_frame frame_driver::next(std::uint64_t step) {
    std::uint32_t pressed = 0;
    bool release = false, cancel = false;
    // Also takes events of steps that were skipped over, so their effect lands in this frame.
    for (; at_ < events_.size() && events_[at_].step <= step; ++at_) {
        const replay_event& e = events_[at_];
        const std::uint32_t bit = input_frame::bit(e.k);
        switch (e.what) {
        case replay_event::type::key_down:
            // Only a key that was up counts as pressed. A down followed by an up in one step
            // leaves the key pressed but not held, and an up followed by a down presses a held key
            // again.
            if (!(held_ & bit)) pressed |= bit;
            held_ |= bit;
            break;
        case replay_event::type::key_up:
            held_ &= ~bit;
            break;
        case replay_event::type::key_hold:
            // Holds the key without reporting a press.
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
            // Release and cancel overrule each other, so the later one in a step decides. A button
            // down after a release leaves that release standing, and the frame then shows the
            // button both released and held.
            button_ = false;
            release = true;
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
    // A plain button up is a release only if the last frame had the button held. With it held in
    // step 4, an up in step 5 reports a release and a cancel does not; an explicit release reports
    // one even if the button was not held.
    in.released = release || (was_button_ && !button_ && !cancel);
    in.pointer = pointer_;
    // Updated only after the release test, which needs the button as the previous frame left it.
    was_button_ = button_;
    return in;
}

} // namespace gyre
