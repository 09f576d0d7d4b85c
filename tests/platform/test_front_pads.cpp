// The pages the window's front puts over the game answer a pad and the player's own keys as
// the menus do, through SDL's game-controller layer and a virtual pad: B, Escape or a pause
// key closes the Stats page, A closes it as a click does; while a replay plays, A speeds it up
// and B, Escape or a pause key leaves it. Under the Stats page the ticks go on and the world
// stands still.
#include "attacks/catalogue.h"
#include "core/kinds.h"
#include "director/launch_field.h"
#include "pad_fixture.h"
#include "platform/game_front.h"
#include "platform/sdl_key_names.h"
#include "presentation/pad_glyphs.h"
#include "scripts/frame_script.h"
#include "session/session.h"
#include "settings/settings_file.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// The window's front and session round a practice game, its pause bound to Q as well as
// Escape, in a data folder of its own; SDL events reach the front before the ticks, as in the
// window's loop.
struct front_pads : testing::virtual_pads {
    fs::path data;
    std::optional<settings_file> settings;
    fixed_seed seeds{3};
    recording_sound sound;
    sdl_key_names names;
    std::optional<game_front> front;
    std::optional<world> w;
    std::optional<game_session> session;

    void SetUp() override {
        testing::virtual_pads::SetUp();
        data = fs::temp_directory_path() / ("gyre-front-pads-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / settings_file_name) << "[controls]\npause=Escape, Q\n";
        settings.emplace(data);
        front.emplace(data, nullptr, "test", "att_basic_wall_spam", *settings, seeds, sound);
        w.emplace(services{sound, front->storage(), front->seeds()},
                  launch_field_builder(attack_by_name("att_basic_wall_spam")->number));
        w->start();
        front->world_began(*w);
        session.emplace(session_services{*w, *settings, sound, names, nullptr});
        plug();
    }
    void TearDown() override {
        session.reset();
        front.reset();
        fs::remove_all(data);
        testing::virtual_pads::TearDown();
    }
    bool taken(const SDL_Event& e) override {
        return front->take_event(e, *w, {}, fit_rect{0, 0, 1280, 720}, true, session->keys());
    }

    // One tick as the window runs it: the Stats page holds the game, or the game ticks.
    void tick() {
        const tick_input& in = take();
        if (front->stats_shown()) {
            front->answer_stats(session->hold_tick(in));
            return;
        }
        if (session->tick(in)) front->after_step(*w, session->last_input());
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    // A press and its release, a tick apart.
    void tap(const std::function<void(bool)>& press) {
        press(true);
        tick();
        press(false);
        tick();
    }
    std::function<void(bool)> pad(pad_button b) {
        return [this, b](bool down) { button(b, down); };
    }
    std::function<void(bool)> keyboard(SDL_Keycode k) {
        return [this, k](bool down) { key(k, down); };
    }
    // The mouse moved by the player, as the window hears it.
    void mouse_moves() {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 300;
        e.motion.y = 200;
        SDL_PushEvent(&e);
        tick();
    }
    // How many pictures of the title and the front show this artwork.
    int shown(const sprite_info& art) {
        frame f = session->picture();
        front->set_device(session->device());
        front->draw(*w, f, true);
        int n = 0;
        for (const world_item& it : f.items) n += it.sprite == &art;
        for (const overlay_item& it : f.overlay)
            if (const auto* s = std::get_if<overlay_sprite>(&it)) n += s->sprite == &art;
        return n;
    }
    // How many of the card's pictures show this artwork.
    int on_card(const sprite_info& art) {
        int n = 0;
        for (const overlay_item& it : session->presentation().screen_overlay())
            if (const auto* s = std::get_if<overlay_sprite>(&it)) n += s->sprite == &art;
        return n;
    }
};

TEST_F(front_pads, prompts_show_the_pad_after_its_button_and_the_keys_after_a_key_or_the_mouse) {
    const sprite_info& keys_hint = *art_of(kind_id::hint);
    const sprite_info& a = glyph_art(pad_glyph::a);
    const sprite_info& x = glyph_art(pad_glyph::x);
    tick();
    EXPECT_EQ(session->device(), prompt_device::keys);
    EXPECT_EQ(shown(keys_hint), 1);
    EXPECT_EQ(shown(pad_hint_art()), 0);
    EXPECT_EQ(shown(a) + shown(x), 0);
    struct way {
        const char* what;
        std::function<void(front_pads&)> touch;
    };
    const way back_to_keys[] = {
        {"a key", [](front_pads& f) { f.tap(f.keyboard(SDLK_LSHIFT)); }},
        {"the mouse", [](front_pads& f) { f.mouse_moves(); }},
    };
    for (const way& by : back_to_keys) {
        SCOPED_TRACE(by.what);
        // A d-pad press on the title: the hint, the start key beside it and the links turn
        // to the pad's.
        tap(pad(pad_button::dpdown));
        EXPECT_EQ(session->device(), prompt_device::pad);
        EXPECT_EQ(shown(keys_hint), 0);
        EXPECT_EQ(shown(pad_hint_art()), 1);
        EXPECT_EQ(shown(a), 1) << "A starts, beside the hint";
        EXPECT_EQ(shown(x), 1) << "X opens the Stats page, on its link";
        // Ticks without a touch change nothing.
        for (int i = 0; i < 10; ++i) tick();
        EXPECT_EQ(session->device(), prompt_device::pad);
        by.touch(*this);
        EXPECT_EQ(session->device(), prompt_device::keys);
        EXPECT_EQ(shown(keys_hint), 1);
        EXPECT_EQ(shown(pad_hint_art()), 0);
        EXPECT_EQ(shown(a) + shown(x), 0);
    }
}

TEST_F(front_pads, the_stick_pushed_is_a_touch_of_the_pad_and_a_stick_left_leaning_is_not) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    tick();
    EXPECT_EQ(session->device(), prompt_device::pad);
    // A key while the stick still leans: the keys stay until the stick is pushed again.
    tap(keyboard(SDLK_LSHIFT));
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(session->device(), prompt_device::keys);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    tick();
    EXPECT_EQ(session->device(), prompt_device::keys) << "letting go is no touch";
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    tick();
    EXPECT_EQ(session->device(), prompt_device::pad);
}

TEST_F(front_pads, back_shows_the_pad_s_card_of_controls_and_x_opens_the_stats_page) {
    tap(pad(pad_button::back));
    ASSERT_TRUE(session->presentation().controls_card_shown());
    // The card of the pad's own lines, its buttons drawn.
    for (const pad_glyph g : {pad_glyph::dpad, pad_glyph::stick, pad_glyph::a, pad_glyph::b,
                              pad_glyph::start, pad_glyph::back, pad_glyph::x, pad_glyph::y})
        EXPECT_EQ(on_card(glyph_art(g)), 1) << static_cast<int>(g);
    tap(pad(pad_button::back));
    EXPECT_FALSE(session->presentation().controls_card_shown());
    // After a key the card lists the keys, and no pad's button.
    tap(keyboard(SDLK_F1));
    ASSERT_TRUE(session->presentation().controls_card_shown());
    EXPECT_EQ(on_card(glyph_art(pad_glyph::a)), 0);
    tap(keyboard(SDLK_F1));
    tap(pad(pad_button::x));
    EXPECT_TRUE(front->stats_shown());
    tap(pad(pad_button::b));
    EXPECT_FALSE(front->stats_shown());
}

TEST_F(front_pads, unplugging_the_pad_that_played_pauses_the_run_and_an_untouched_one_does_not) {
    // A run started from the keyboard, the pad never touched: it goes on without it.
    tap(keyboard(SDLK_RETURN));
    for (int i = 0; i < 30; ++i) tick();
    ASSERT_TRUE(session->in_run());
    unplug();
    tick();
    EXPECT_FALSE(session->paused());
    EXPECT_FALSE(session->menus().open());
    // Plugged in again and steered with: unplugged, the run waits on the pause's page.
    plug();
    tap(pad(pad_button::dpleft));
    ASSERT_TRUE(session->in_run());
    const std::uint64_t step = w->step_number();
    unplug();
    tick();
    EXPECT_TRUE(session->paused());
    EXPECT_TRUE(session->menus().open());
    EXPECT_TRUE(session->menus().over_pause());
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(w->step_number(), step) << "the world stands still from the tick it went";
}

TEST_F(front_pads, the_stats_page_closes_on_b_escape_a_pause_key_or_a_and_the_ticks_go_on) {
    struct way {
        const char* what;
        std::function<std::function<void(bool)>(front_pads&)> press;
    };
    const way ways[] = {
        {"the pad's B", [](front_pads& f) { return f.pad(pad_button::b); }},
        {"Escape", [](front_pads& f) { return f.keyboard(SDLK_ESCAPE); }},
        {"the pause key Q", [](front_pads& f) { return f.keyboard(SDLK_q); }},
        {"the pad's A", [](front_pads& f) { return f.pad(pad_button::a); }},
    };
    for (const way& by : ways) {
        SCOPED_TRACE(by.what);
        tap(keyboard(SDLK_s));
        ASSERT_TRUE(front->stats_shown());
        const std::uint64_t step = w->step_number(), ticks = session->ticks();
        for (int i = 0; i < 30; ++i) tick();
        EXPECT_EQ(session->ticks(), ticks + 30) << "the ticks go on";
        EXPECT_EQ(w->step_number(), step) << "the world stands still";
        EXPECT_TRUE(front->stats_shown());
        tap(by.press(*this));
        EXPECT_FALSE(front->stats_shown());
        EXPECT_FALSE(session->menus().open()) << "nothing else took the key";
        EXPECT_GT(w->step_number(), step) << "the game goes on";
    }
}

TEST_F(front_pads, a_replay_speeds_up_on_a_and_is_left_on_b_escape_or_a_pause_key) {
    // A record run to watch: standing still under the wall spam until it is hit.
    tap(keyboard(SDLK_RETURN));
    for (int i = 0; i < 900 && !session->run_ended(); ++i) tick();
    ASSERT_TRUE(session->run_ended());
    front->flush();
    for (const auto& leave : {pad(pad_button::b), keyboard(SDLK_ESCAPE), keyboard(SDLK_q)}) {
        tap(keyboard(SDLK_w));
        ASSERT_TRUE(front->viewer());
        tap(pad(pad_button::a));
        EXPECT_EQ(front->viewer()->speed(), 2);
        tap(leave);
        EXPECT_EQ(front->viewer()->state(), viewing::done);
        front->stop_watching(*w);
    }
    // The pad's Y watches it too.
    tap(pad(pad_button::y));
    ASSERT_TRUE(front->viewer());
}

} // namespace
} // namespace gyre
