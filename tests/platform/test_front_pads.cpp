// The pages the window's front puts over the game answer a pad and the player's own keys as
// the menus do, through SDL's game-controller layer and a virtual pad: B, Escape or a pause
// key closes the Stats page, A closes it as a click does; while a replay plays, A speeds it up
// and B, Escape or a pause key leaves it. Under the Stats page the ticks go on and the world
// stands still.
#include "attacks/catalogue.h"
#include "director/launch_field.h"
#include "pad_fixture.h"
#include "platform/game_front.h"
#include "platform/sdl_key_names.h"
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
};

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
}

} // namespace
} // namespace gyre
