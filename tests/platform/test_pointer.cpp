// The mouse put where an input script's pointer is, in a real window under a display: it shows
// over the play-field point, and its moving there is not taken for the player's hand.
#include "core/field.h"
#include "platform/input_collector.h"
#include "presentation/view.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gyre {
namespace {

constexpr int window_w = 640, window_h = 360;

struct pointer : ::testing::Test {
    SDL_Window* window = nullptr;
    input_collector input;
    // A turned view, so a mix-up of the view's axes shows.
    const view_spec view{sphere_position, 30, view_width, view_height};
    const fit_rect fit = screen_fit(view_width, view_height, window_w, window_h);

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display to put a mouse on";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("pointer", 0, 0, window_w, window_h, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        settle();
    }
    void TearDown() override {
        if (!window) return;
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Hands the events of the next tenth of a second to the collector, as the loop does.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            SDL_Delay(10);
            SDL_PumpEvents();
            SDL_Event e;
            while (SDL_PollEvent(&e)) input.handle(e);
        }
    }
    // The next tick's input, the pointer read from the mouse as the window does.
    const tick_input& take() {
        settle();
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        return input.take(view, fit, {static_cast<double>(x), static_cast<double>(y)});
    }
    void put(vec2 field_point) {
        input.put_pointer(window, view, fit, {window_w, window_h}, field_point);
    }
};

TEST_F(pointer, goes_where_the_field_point_shows_and_is_not_the_players) {
    take();
    // Points a quarter and three quarters into the view, in the play field.
    for (const vec2 at : {vec2{0.25, 0.75}, vec2{0.8, 0.1}}) {
        const vec2 target = view_to_field(view, {at.x * view_width, at.y * view_height});
        put(target);
        const tick_input& in = take();
        EXPECT_FALSE(input.pointer_moved()) << "the game's own move of the mouse";
        // Within the play-field size of a window pixel.
        const double pixel = view_width / window_w;
        EXPECT_NEAR(in.pointer.x, target.x, pixel);
        EXPECT_NEAR(in.pointer.y, target.y, pixel);
    }
}

TEST_F(pointer, several_puts_in_one_frame_are_none_of_them_the_players) {
    take();
    // A frame that runs several ticks puts the mouse once a tick before its events are read.
    const vec2 last = view_to_field(view, {0.6 * view_width, 0.4 * view_height});
    put(view_to_field(view, {0.2 * view_width, 0.3 * view_height}));
    put(view_to_field(view, {0.7 * view_width, 0.9 * view_height}));
    put(last);
    const tick_input& in = take();
    EXPECT_FALSE(input.pointer_moved());
    const double pixel = view_width / window_w;
    EXPECT_NEAR(in.pointer.x, last.x, pixel);
    EXPECT_NEAR(in.pointer.y, last.y, pixel);
}

TEST_F(pointer, a_point_beyond_the_window_puts_the_mouse_on_its_edge) {
    put(view_to_field(view, {-0.5 * view_width, 2 * view_height}));
    take();
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, window_h - 1);
    EXPECT_FALSE(input.pointer_moved());
}

TEST_F(pointer, the_players_own_moves_still_count) {
    put(view.centre);
    take();
    ASSERT_FALSE(input.pointer_moved());
    // The player's hand: to another place, and then to the very place the game put it.
    for (const SDL_Point to : {SDL_Point{100, 80}, SDL_Point{window_w / 2, window_h / 2}}) {
        SDL_WarpMouseInWindow(window, to.x, to.y);
        take();
        EXPECT_TRUE(input.pointer_moved()) << to.x << "," << to.y;
    }
    // A press of the button is the player's too.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&press);
    take();
    EXPECT_TRUE(input.pointer_moved());
}

} // namespace
} // namespace gyre
