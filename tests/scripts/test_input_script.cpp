// Input scripts: what each line says, what a bad line is told, and the ticks of input they give.
#include "scripts/input_script.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

const game_key_names names;

// Each case is a single line without a line end. A key's name is everything between the word key
// and the final down or up, which lets keypad enter be two words, and Return is accepted as
// another name for enter.
TEST(input_script, lines_name_keys_pad_buttons_the_stick_and_the_focus) {
    using type = script_event::type;
    const struct {
        const char* line;
        type what;
        key_code k;
        pad_button b;
        double value;
        focus_change focus;
    } cases[] = {
        {"1 key left down", type::key_down, keys::left, pad_button::a, 0, focus_change::none},
        {"1 key Return down", type::key_down, keys::enter, pad_button::a, 0, focus_change::none},
        {"1 key space up", type::key_up, keys::space, pad_button::a, 0, focus_change::none},
        {"1 key escape down", type::key_down, keys::escape, pad_button::a, 0, focus_change::none},
        {"1 key f1 down", type::key_down, keys::f1, pad_button::a, 0, focus_change::none},
        {"1 key a down", type::key_down, keys::a, pad_button::a, 0, focus_change::none},
        {"1 key keypad enter down", type::key_down, keys::keypad_enter, pad_button::a, 0,
         focus_change::none},
        {"1 pad a down", type::pad_down, keys::none, pad_button::a, 0, focus_change::none},
        {"1 pad dpleft up", type::pad_up, keys::none, pad_button::dpleft, 0, focus_change::none},
        {"1 pad start down", type::pad_down, keys::none, pad_button::start, 0, focus_change::none},
        {"1 pad axis leftx -0.5", type::pad_axis, keys::none, pad_button::a, -0.5,
         focus_change::none},
        {"1 pad axis lefty 1", type::pad_axis, keys::none, pad_button::a, 1, focus_change::none},
        {"1 focus lost", type::focus, keys::none, pad_button::a, 0, focus_change::lost},
        {"1 focus gained", type::focus, keys::none, pad_button::a, 0, focus_change::gained},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto got = parse_input_script(c.line, names);
        // The check has to stop the test, since the event is read from the result right after it.
        ASSERT_TRUE(got) << got.error();
        ASSERT_EQ(got->size(), 1u);
        const script_event& e = got->front();
        EXPECT_EQ(e.what, c.what);
        // Only the fields of the event's own kind say anything.
        EXPECT_EQ(e.k, c.k);
        // In the table pad_button::a is also the filler for events without a button, so the button
        // is compared only for presses and releases. A stick event is a pad line too, but it has
        // no button.
        if (c.what == type::pad_down || c.what == type::pad_up) {
            EXPECT_EQ(e.button, c.b);
        }
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.focus, c.focus);
    }
}

TEST(input_script, a_bad_line_is_named_with_the_reason) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"1 key nosuchkey down", "line 1: unknown key 'nosuchkey'"},
        {"1 key left sideways", "line 1: expected down or up"},
        {"1 key down", "line 1: expected 'S key NAME down|up'"},
        {"\n2 pad z down", "line 2: unknown pad button 'z'"},
        {"1 pad a pressed", "line 1: expected down or up"},
        {"1 pad axis leftx 1.5", "line 1: an axis is a number from -1 to 1"},
        {"1 pad axis rightx 0", "line 1: expected 'S pad axis leftx|lefty VALUE'"},
        {"1 pad axis leftx", "line 1: expected 'S pad axis leftx|lefty VALUE'"},
        {"1 focus away", "line 1: expected 'S focus lost|gained'"},
        {"1 wiggle", "line 1: unknown event 'wiggle' (key, pointer, button, click, pad, focus)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_input_script(c.text, names);
        ASSERT_FALSE(got);
        // Only a part of the message is looked for, because the text also names its source in
        // front of the line number.
        EXPECT_NE(got.error().find(c.says), std::string::npos) << got.error();
    }
}

TEST(input_script, ticks_hold_what_went_down_and_press_it_once) {
    // Covers the differences between held and pressed. A press is reported on the tick a key goes
    // down, not on a repeated down while it is held, and it is reported even when the key is up
    // again by the end of the same tick, as with c on tick 5.
    const auto script = parse_input_script("2 key a down\n"
                                           "2 pad dpleft down\n"
                                           "3 key a down\n" // already down: no new press
                                           "4 key a up\n"
                                           "4 pad axis leftx -0.8\n"
                                           "5 key c down\n"
                                           "5 key c up\n" // pressed, and up by the tick's end
                                           "6 focus lost\n"
                                           "7 pad dpleft up\n",
                                           names);
    ASSERT_TRUE(script) << script.error();
    testing::game g;
    script_driver driver(*script);
    // One row for each tick, starting with tick 1, which has no events. The stick keeps -0.8 from
    // tick 4 onwards because nothing moves it again. The focus change lasts for tick 6 alone, and
    // losing the focus does not let go of dpleft, which stays held until its own release on tick
    // 7.
    const struct {
        bool a_held, a_pressed, c_held, c_pressed, pad_held, pad_pressed;
        double leftx;
        focus_change focus;
    } want[] = {
        {false, false, false, false, false, false, 0, focus_change::none},
        {true, true, false, false, true, true, 0, focus_change::none},
        {true, false, false, false, true, false, 0, focus_change::none},
        {false, false, false, false, true, false, -0.8, focus_change::none},
        {false, false, false, true, true, false, -0.8, focus_change::none},
        {false, false, false, false, true, false, -0.8, focus_change::lost},
        {false, false, false, false, false, false, -0.8, focus_change::none},
    };
    for (std::size_t t = 0; t < std::size(want); ++t) {
        SCOPED_TRACE(t + 1);
        // Ticks count from 1 and the table from 0. They are asked for in order, without gaps,
        // because what is held on one tick follows from the ticks before it.
        const tick_input& in = driver.next(t + 1, g.w);
        EXPECT_EQ(in.is_held(keys::a), want[t].a_held);
        EXPECT_EQ(in.was_pressed(keys::a), want[t].a_pressed);
        EXPECT_EQ(in.is_held(keys::c), want[t].c_held);
        EXPECT_EQ(in.was_pressed(keys::c), want[t].c_pressed);
        EXPECT_EQ(in.pad_is_held(pad_button::dpleft), want[t].pad_held);
        EXPECT_EQ(in.pad_was_pressed(pad_button::dpleft), want[t].pad_pressed);
        // An exact comparison is right here: the word -0.8 has to be read as the same double the
        // compiler makes of the literal.
        EXPECT_EQ(in.pad_leftx, want[t].leftx);
        EXPECT_EQ(in.focus, want[t].focus);
    }
}

} // namespace
} // namespace gyre
