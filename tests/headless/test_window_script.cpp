// A script driving a window run, with the player's own input alongside.
#include "headless/window_script.h"
#include "session/session.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

std::vector<script_event> parse(const std::string& text) {
    const game_key_names names;
    auto parsed = parse_input_script(text, names);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? std::move(*parsed) : std::vector<script_event>{};
}

// The launch field ticked through a session, as a window or a headless run does.
struct ticked_game {
    game g;
    game_key_names names;
    game_session s{session_services{g.w, g.storage, g.sound, names, nullptr}};
    void tick(const tick_input& in) {
        g.sound.begin_step(g.w.step_number() + 1);
        s.tick(in);
    }
};

const char* const a_run = "2 click play_button\n"
                          "30 key left down\n"
                          "31 key c down\n"
                          "32 key c up\n"
                          "50 pointer 2400 3100\n"
                          "50 button down\n"
                          "60 pad a down\n"
                          "61 pad a up\n"
                          "70 key left up\n"
                          "80 button up\n"
                          "90 key right down\n"
                          "100 focus lost\n"
                          "101 focus gained\n"
                          "120 click sound_option\n";

TEST(window_script, with_the_player_idle_it_is_the_headless_input_exactly) {
    ticked_game windowed, headless;
    window_script merged(parse(a_run));
    script_driver alone(parse(a_run));
    const tick_input idle;
    for (std::uint64_t t = 1; t <= 150; ++t) {
        const tick_input a = merged.next(t, windowed.g.w, idle, false);
        const tick_input b = alone.next(t, headless.g.w);
        ASSERT_EQ(a.held, b.held) << t;
        ASSERT_EQ(a.pressed, b.pressed) << t;
        ASSERT_EQ(a.pad_held, b.pad_held) << t;
        ASSERT_EQ(a.pad_pressed, b.pad_pressed) << t;
        ASSERT_EQ(a.button, b.button) << t;
        ASSERT_EQ(a.released, b.released) << t;
        ASSERT_EQ(a.pointer.x, b.pointer.x) << t;
        ASSERT_EQ(a.pointer.y, b.pointer.y) << t;
        ASSERT_EQ(a.screen_pointer.has_value(), b.screen_pointer.has_value()) << t;
        ASSERT_EQ(a.focus, b.focus) << t;
        windowed.tick(a);
        headless.tick(b);
    }
    EXPECT_FALSE(windowed.g.w.exists(kind_id::play_button)) << "the scripted click started a run";
}

TEST(window_script, the_players_keys_pad_and_button_work_alongside) {
    ticked_game tg;
    window_script merged(parse("1 key right down\n5 click play_button\n"));
    tick_input player;
    player.held = {keys::left};
    player.pressed = {keys::left};
    player.pad_held = player.pad_pressed = pad_bit(pad_button::a);
    auto in = merged.next(1, tg.g.w, player, false);
    EXPECT_TRUE(in.is_held(keys::left) && in.is_held(keys::right));
    EXPECT_TRUE(in.was_pressed(keys::left) && in.was_pressed(keys::right));
    EXPECT_TRUE(in.pad_was_pressed(pad_button::a));

    // The player holds the button through the script's click: nothing is let go until the
    // player lets go.
    player = tick_input{};
    player.button = true;
    for (std::uint64_t t = 2; t <= 6; ++t) {
        in = merged.next(t, tg.g.w, player, t == 2);
        EXPECT_TRUE(in.button) << t;
        EXPECT_FALSE(in.released) << t;
    }
    player.button = false;
    in = merged.next(7, tg.g.w, player, true);
    EXPECT_FALSE(in.button);
    EXPECT_TRUE(in.released);
}

TEST(window_script, the_pointer_is_whoever_moved_it_last) {
    ticked_game tg;
    window_script merged(parse("3 pointer 100 200\n6 pointer 300 400\n9 click play_button\n"));
    tick_input player;
    player.pointer = {900, 900};
    player.screen_pointer = vec2{50, 60};
    const vec2 button = tg.g.w.first_of(kind_id::play_button)->pos();
    struct row {
        std::uint64_t tick;
        bool player_moved;
        vec2 pointer;
        bool screen; // the player's pointer on the screen's overlay goes with it
        bool placed; // the script put the pointer, so the window shows the mouse there
    };
    const row rows[] = {
        {1, false, {0, 0}, false, false},     // nobody has moved it: the script's, as headless
        {2, true, {900, 900}, true, false},   // the player's mouse
        {3, false, {100, 200}, false, true},  // the script puts it
        {4, false, {100, 200}, false, false}, // and leaves it there
        {5, true, {900, 900}, true, false},   // the player again
        {6, true, {300, 400}, false, true},   // both in one tick: the script's is at its tick
        {7, false, {300, 400}, false, false},
        {8, true, button, false, true}, // a click holds the button over its target...
        {9, true, button, false, true}, // ...and lets go there
        {10, true, {900, 900}, true, false},
    };
    for (const row& r : rows) {
        const tick_input& in = merged.next(r.tick, tg.g.w, player, r.player_moved);
        EXPECT_EQ(in.pointer.x, r.pointer.x) << r.tick;
        EXPECT_EQ(in.pointer.y, r.pointer.y) << r.tick;
        EXPECT_EQ(in.screen_pointer.has_value(), r.screen) << r.tick;
        EXPECT_EQ(merged.placed_pointer(), r.placed) << r.tick;
    }
}

} // namespace
} // namespace gyre::testing
