#pragma once
// A game run tick by tick through a session, as the window and headless runs do, with a
// player's hands on the keys, a pad and the mouse.
#include "playfield/camera.h"
#include "playfield/player.h"
#include "session/session.h"
#include "support/fixture.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace gyre::testing {

/// The launch field with a session around it, and the devices as a player holds them.
struct session_game {
    game g;
    game_key_names names;
    std::optional<game_session> s;
    std::vector<key_code> down;
    std::vector<key_code> struck;
    std::uint32_t pad = 0;
    std::uint32_t pad_struck = 0;
    double stick = 0;
    focus_change focus = focus_change::none;
    bool button = false;
    bool was_button = false;
    vec2 pointer;
    std::optional<vec2> screen;
    std::string typed; ///< text typed before the next tick
    int stepped = 0;   ///< ticks in which the world stepped

    /// A launched game; the session reads its options and controls from `g.storage`, so a
    /// test may fill that first and then call start().
    explicit session_game(bool start_now = true) {
        if (start_now) start();
    }
    /// Builds the session over the launched field.
    void start() { s.emplace(session_services{g.w, g.storage, g.sound, names, nullptr}); }

    /// Key k goes down (from the next tick on).
    void press(key_code k) {
        if (std::find(down.begin(), down.end(), k) == down.end()) {
            down.push_back(k);
            struck.push_back(k);
        }
    }
    /// Key k goes up.
    void release(key_code k) { std::erase(down, k); }
    /// A key pressed for one tick and let go.
    void tap(key_code k) {
        press(k);
        tick();
        release(k);
    }
    /// A pad button goes down.
    void pad_press(pad_button b) {
        if (!(pad & pad_bit(b))) pad_struck |= pad_bit(b);
        pad |= pad_bit(b);
    }
    /// A pad button goes up.
    void pad_release(pad_button b) { pad &= ~pad_bit(b); }
    /// A pad button pressed for one tick and let go.
    void pad_tap(pad_button b) {
        pad_press(b);
        tick();
        pad_release(b);
    }

    /// One tick with the devices as they stand; true when the world stepped.
    bool tick() {
        tick_input in;
        in.held = down;
        in.pressed = struck;
        in.pad_held = pad;
        in.pad_pressed = pad_struck;
        in.pad_leftx = stick;
        in.button = button;
        in.released = was_button && !button;
        in.pointer = pointer;
        in.screen_pointer = screen;
        in.focus = focus;
        in.text = std::exchange(typed, {});
        struck.clear();
        pad_struck = 0;
        focus = focus_change::none;
        was_button = button;
        g.sound.begin_step(g.w.step_number() + 1);
        const bool stepped_now = s->tick(in);
        stepped += stepped_now;
        return stepped_now;
    }
    /// n ticks.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
};

/// The camera of a session's world.
inline camera& cam(session_game& t) {
    return *t.g.w.first<camera>();
}
/// The marker of a session's world.
inline player& marker(session_game& t) {
    return *t.g.w.first<player>();
}
/// Whether a run's clock is running.
inline bool in_run(session_game& t) {
    return cam(t).timer0 >= 0;
}
/// Starts a run with the start key and waits out the play button's fade.
inline void start_run(session_game& t) {
    t.tap(keys::enter);
    ASSERT_TRUE(in_run(t));
    t.ticks(55);
    ASSERT_FALSE(t.g.w.exists(kind_id::play_button));
}
/// Opens the title's menu and moves the focus to a row.
inline void to_row(session_game& t, main_row r) {
    t.tap(keys::escape);
    for (int i = 0; i < static_cast<int>(r); ++i) t.tap(keys::down);
    ASSERT_EQ(t.s->menus().focus(), static_cast<int>(r));
}

} // namespace gyre::testing
