#include "replay/frame_recorder.h"
#include "core/bits.h"

namespace gyre {

bool pointer_reaches_world(const input_frame& in, bool button_before) {
    return in.button || in.released || button_before;
}

namespace {

// The same number to the last bit: 0 and -0 are two pointers.
bool same_place(vec2 a, vec2 b) {
    return gyre::bit_cast<std::uint64_t>(a.x) == gyre::bit_cast<std::uint64_t>(b.x) &&
           gyre::bit_cast<std::uint64_t>(a.y) == gyre::bit_cast<std::uint64_t>(b.y);
}

} // namespace

void frame_recorder::record(std::uint64_t step, const input_frame& in,
                            std::vector<replay_event>& out) {
    auto add = [&](replay_event::type what, key k = key::left) {
        replay_event e{what, step, k, vec2{}, 0};
        if (what == replay_event::type::pointer) e.pointer = in.pointer;
        out.push_back(e);
    };
    if (pointer_reaches_world(in, was_button_) && !same_place(in.pointer, pointer_)) {
        add(replay_event::type::pointer);
        pointer_ = in.pointer;
    }
    for (unsigned k = 0; k < static_cast<unsigned>(key::count); ++k) {
        const key name = static_cast<key>(k);
        const std::uint32_t bit = input_frame::bit(name);
        const bool was = held_ & bit, held = in.held & bit;
        if (in.pressed & bit) {
            // A press is a key going down that was not held: let go of it first if it was.
            if (was) add(replay_event::type::key_up, name);
            add(replay_event::type::key_down, name);
            if (!held) add(replay_event::type::key_up, name);
        } else if (held && !was) {
            add(replay_event::type::key_hold, name);
        } else if (!held && was) {
            add(replay_event::type::key_up, name);
        }
    }
    held_ = in.held;
    const bool plain_release = was_button_ && !in.button;
    if (in.released && !plain_release) {
        // Let go without having been held the step before, or let go and held again.
        add(replay_event::type::button_release);
        if (in.button) add(replay_event::type::button_down);
    } else if (in.button && !was_button_) {
        add(replay_event::type::button_down);
    } else if (!in.button && was_button_) {
        // Up, and let go unless something outside the field took the press back.
        add(in.released ? replay_event::type::button_up : replay_event::type::button_cancel);
    }
    was_button_ = in.button;
}

} // namespace gyre
