// Input frames written as a replay's events come back from the frame driver as the same frames.
#include "replay/frame_recorder.h"
#include <gtest/gtest.h>
#include <vector>

namespace gyre {
namespace {

// One key's state in a frame and the button's: every combination a frame can hold.
struct key_state {
    bool held, pressed;
};
struct button_state {
    bool held, released;
};

input_frame frame_of(key_state left, key_state c, button_state b, vec2 pointer) {
    input_frame in;
    if (left.held) in.held |= input_frame::bit(key::left);
    if (left.pressed) in.pressed |= input_frame::bit(key::left);
    if (c.held) in.held |= input_frame::bit(key::c);
    if (c.pressed) in.pressed |= input_frame::bit(key::c);
    in.button = b.held;
    in.released = b.released;
    in.pointer = pointer;
    return in;
}

// Plays the recorded events through a frame driver and checks each frame, the pointer
// only where the world can read it.
void expect_round_trip(const std::vector<input_frame>& frames) {
    frame_recorder rec;
    std::vector<replay_event> events;
    for (std::size_t i = 0; i < frames.size(); ++i) rec.record(i + 1, frames[i], events);
    // The text of the events, parsed back: the file's form must carry them whole.
    std::string text;
    for (const replay_event& e : events) text += event_line(e) + "\n";
    auto parsed = parse_replay_events(text);
    ASSERT_TRUE(parsed) << parsed.error() << "\n" << text;
    frame_driver driver(*parsed);
    bool button_before = false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const input_frame want = frames[i];
        const input_frame got = driver.next(i + 1);
        SCOPED_TRACE("step " + std::to_string(i + 1) + " of\n" + text);
        EXPECT_EQ(got.held, want.held);
        EXPECT_EQ(got.pressed, want.pressed);
        EXPECT_EQ(got.button, want.button);
        EXPECT_EQ(got.released, want.released);
        if (pointer_reaches_world(want, button_before)) {
            EXPECT_EQ(got.pointer.x, want.pointer.x);
            EXPECT_EQ(got.pointer.y, want.pointer.y);
        }
        button_before = want.button;
    }
}

TEST(frame_recorder, every_pair_of_key_and_button_states_comes_back_as_it_was) {
    const key_state keys[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    const button_state buttons[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Three frames of every combination of one steering key, C and the button: each pair of
    // neighbours is every way a step can follow another.
    for (const key_state& k1 : keys)
        for (const key_state& k2 : keys)
            for (const button_state& b1 : buttons)
                for (const button_state& b2 : buttons) {
                    expect_round_trip({frame_of(k1, k2, b1, {1, 2}), frame_of(k2, k1, b2, {3, 4}),
                                       frame_of(k1, k1, b1, {5, 6})});
                }
}

TEST(frame_recorder, a_pointer_is_written_where_the_world_reads_it_and_to_the_last_bit) {
    const double awkward[] = {
        0.1, -0.0, 1e-310, 2400.000000000001, -1.7976931348623157e308, 3.141592653589793};
    std::vector<input_frame> frames;
    for (double x : awkward) {
        input_frame held;
        held.button = true;
        held.pointer = {x, -x};
        frames.push_back(held);
    }
    input_frame let_go;
    let_go.released = true;
    let_go.pointer = {7, 8};
    frames.push_back(let_go);
    expect_round_trip(frames);

    // A pointer that moves while the button is up and was up writes nothing.
    frame_recorder rec;
    std::vector<replay_event> events;
    input_frame idle;
    for (int i = 1; i <= 5; ++i) {
        idle.pointer = {i * 10.0, 0};
        rec.record(static_cast<std::uint64_t>(i), idle, events);
    }
    EXPECT_TRUE(events.empty());
    // The step after a drag still reads it: the drag entity turns the marker once more.
    input_frame drag;
    drag.button = true;
    drag.pointer = {1, 1};
    rec.record(6, drag, events);
    input_frame after;
    after.released = true;
    after.pointer = {2, 2};
    rec.record(7, after, events);
    after.released = false;
    after.pointer = {3, 3};
    rec.record(8, after, events);
    std::vector<std::string> lines;
    for (const replay_event& e : events) lines.push_back(event_line(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"6 pointer 1 1", "6 button down", "7 pointer 2 2",
                                               "7 button up"}));
}

} // namespace
} // namespace gyre
