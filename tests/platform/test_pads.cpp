// Gamepads for real, through SDL's game-controller layer: a virtual pad plugged in and out
// while the game runs, its buttons and stick reaching the ticks, steering as the arrows do, and
// a rumble where the pad has a motor. Run again under Xvfb with a window of the game's kind.
#include "core/field.h"
#include "menus/session.h"
#include "platform/input_collector.h"
#include "playfield/player.h"
#include "presentation/view.h"
#include "support/fixture.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gyre {
namespace {

int rumbles = 0;
int rumble(void*, Uint16, Uint16) {
    ++rumbles;
    return 0;
}

// SDL's pads, events and (under a display) video, with one virtual pad plugged in at will.
struct pads : ::testing::Test {
    bool video = false;
    SDL_Window* window = nullptr;
    int device = -1;
    input_collector input;

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
            << SDL_GetError();
        const char* display = std::getenv("DISPLAY");
        if (display && *display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            video = true;
            // SDL hands pad events only to a game whose window has the keyboard, as a player's
            // has it. Without a window manager the keyboard's focus comes and goes as servers
            // start beside each other, so the pads are heard as a focused window hears them.
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            window = SDL_CreateWindow("pads", 0, 0, 320, 180, SDL_WINDOW_SHOWN);
            ASSERT_NE(window, nullptr) << SDL_GetError();
        }
        rumbles = 0;
        input.pads().open_all();
    }
    void TearDown() override {
        if (device >= 0) unplug();
        pump();
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    void plug(bool with_motor = true) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "virtual pad";
        if (with_motor) d.Rumble = rumble;
        device = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(device, 0) << SDL_GetError();
        pump();
    }
    void unplug() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        pump();
    }
    SDL_Joystick* stick() {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    }
    void button(pad_button b, bool down) {
        SDL_JoystickSetVirtualButton(stick(), static_cast<int>(b), down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick(), a, v); }
    // Hands every waiting event to the collector, as the window's loop does.
    void pump() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) input.handle(e);
    }
    // The next tick's input, after the events so far.
    const tick_input& take() {
        pump();
        const fit_rect fit = screen_fit(view_width, view_height, 1280, 720);
        const view_spec view{sphere_position, 0, view_width, view_height};
        return input.take(view, fit, {640, 360});
    }
};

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
