// Gamepads for real, through SDL's game-controller layer: a virtual pad plugged in and out
// while the game runs, its buttons and stick reaching the ticks, steering as the arrows do, and
// a rumble where the pad has a motor. Run again under Xvfb with a window of the game's kind.
#include "core/field.h"
#include "pad_fixture.h"
#include "platform/input_collector.h"
#include "playfield/player.h"
#include "presentation/view.h"
#include "session/session.h"
#include "support/fixture.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gyre {
namespace {

using testing::rumbles;
using pads = testing::virtual_pads;

TEST_F(pads, plugged_in_while_the_game_runs_they_open_and_unplugged_they_close) {
    EXPECT_EQ(input.pads().count(), 0u);
    plug();
    EXPECT_EQ(input.pads().count(), 1u);
    unplug();
    EXPECT_EQ(input.pads().count(), 0u);
    plug();
    EXPECT_EQ(input.pads().count(), 1u) << "and again";
    // A pad plugged in before the game looked is opened by the first look, once.
    input_collector late;
    late.pads().open_all();
    EXPECT_EQ(late.pads().count(), 1u);
}

TEST_F(pads, buttons_and_the_stick_reach_the_tick) {
    plug();
    button(pad_button::a, true);
    button(pad_button::dpleft, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    const tick_input first = take();
    EXPECT_TRUE(first.pad_was_pressed(pad_button::a));
    EXPECT_TRUE(first.pad_is_held(pad_button::dpleft));
    EXPECT_NEAR(first.pad_leftx, -30000 / 32767.0, 1e-9);
    const tick_input second = take();
    EXPECT_FALSE(second.pad_was_pressed(pad_button::a)) << "a press counts once";
    EXPECT_TRUE(second.pad_is_held(pad_button::a));
    button(pad_button::a, false);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    const tick_input third = take();
    EXPECT_FALSE(third.pad_is_held(pad_button::a));
    EXPECT_EQ(third.pad_leftx, 0);
    // Down and up between two ticks: pressed and held in the next.
    button(pad_button::start, true);
    pump();
    button(pad_button::start, false);
    const tick_input tap = take();
    EXPECT_TRUE(tap.pad_was_pressed(pad_button::start));
    EXPECT_TRUE(tap.pad_is_held(pad_button::start));
    // Unplugged while held: nothing stays down.
    button(pad_button::dpright, true);
    take();
    unplug();
    EXPECT_FALSE(take().pad_is_held(pad_button::dpright));
}

TEST_F(pads, the_d_pad_and_stick_steer_a_run_as_the_arrow_keys_do) {
    plug();
    // The marker's angle over 40 ticks of a run, with `hold` on for the first 30.
    const auto angles = [&](const std::function<void(bool)>& hold) {
        testing::game g;
        const game_key_names names;
        game_session s(session_services{g.w, g.storage, g.sound, names, nullptr});
        s.tick(take());
        SDL_Event enter{};
        enter.type = SDL_KEYDOWN;
        enter.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&enter);
        s.tick(take());
        enter.type = SDL_KEYUP;
        SDL_PushEvent(&enter);
        for (int i = 0; i < 55; ++i) s.tick(take()); // the play button fades
        std::vector<double> out;
        for (int i = 0; i < 40; ++i) {
            hold(i < 30);
            s.tick(take());
            out.push_back(g.w.first<player>()->angle_offset);
        }
        return out;
    };
    const auto arrow = [](bool on) {
        SDL_Event e{};
        e.type = on ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_LEFT;
        SDL_PushEvent(&e);
    };
    const auto by_keys = angles(arrow);
    EXPECT_EQ(by_keys[29] - by_keys[0], 29) << "the arrow steered";
    EXPECT_EQ(angles([&](bool on) { button(pad_button::dpleft, on); }), by_keys);
    EXPECT_EQ(angles([&](bool on) { axis(SDL_CONTROLLER_AXIS_LEFTX, on ? -20000 : 0); }), by_keys);
    const auto still = angles([](bool) {});
    EXPECT_EQ(angles([&](bool on) { axis(SDL_CONTROLLER_AXIS_LEFTX, on ? -6000 : 0); }), still)
        << "inside the dead zone";
}

TEST_F(pads, a_rumble_reaches_a_pad_with_a_motor_and_passes_one_without) {
    plug(false);
    input.pads().rumble();
    EXPECT_EQ(rumbles, 0);
    unplug();
    plug(true);
    input.pads().rumble();
    EXPECT_EQ(rumbles, 1);
}

TEST_F(pads, the_names_of_the_buttons_are_sdls) {
    for (std::size_t b = 0; b < pad_button_names.size(); ++b)
        EXPECT_EQ(pad_button_names[b],
                  SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)));
}

} // namespace
} // namespace gyre
