#pragma once
// SDL's pads, events and (under a display) video, with one virtual pad plugged in at will, its
// events handed to an input collector as the window's loop hands them.
#include "core/field.h"
#include "platform/input_collector.h"
#include "presentation/view.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gyre::testing {

/// The rumbles the virtual pad's motor has been asked for.
inline int rumbles = 0;
/// The virtual pad's motor: counts what it is asked for.
inline int rumble(void*, Uint16, Uint16) {
    ++rumbles;
    return 0;
}

/// SDL's pads, events and (under a display) video, with one virtual pad plugged in at will.
struct virtual_pads : ::testing::Test {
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
    // What takes an event before the collector, as the window's front does; nothing here.
    virtual bool taken(const SDL_Event&) { return false; }
    // Hands every waiting event to the collector, as the window's loop does.
    void pump() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e))
            if (!taken(e)) input.handle(e);
    }
    // The next tick's input, after the events so far.
    const tick_input& take() {
        pump();
        const fit_rect fit = screen_fit(view_width, view_height, 1280, 720);
        const view_spec view{sphere_position, 0, view_width, view_height};
        return input.take(view, fit, {640, 360});
    }
};

} // namespace gyre::testing
