// The session around the world: pauses that stop its steps, the title's menu over a running
// field, and the start key.
#include "core/field.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "headless/trace.h"
#include "menus/layout.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/session.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gyre {
namespace {

using testing::session_game;
using namespace testing;

TEST(pause, stops_every_step_until_resume_is_chosen_and_its_countdown_ends) {
    session_game t;
    start_run(t);
    t.ticks(20);
    const std::uint64_t step = t.g.w.step_number();
    const int seconds = cam(t).seconds;
    const int timer = cam(t).timer0;
    t.press(keys::escape);
    EXPECT_FALSE(t.tick()) << "Escape pauses in its own tick";
    t.release(keys::escape);
    EXPECT_TRUE(t.s->paused());
    EXPECT_EQ(t.s->menus().page(), menu_page::main);
    EXPECT_TRUE(t.s->menus().over_pause());
    // Nothing moves the world while it is paused: steering, time, another Escape, the focus
    // coming back.
    t.press(keys::left);
    t.ticks(200);
    t.release(keys::left);
    t.tap(keys::escape);
    t.tap(keys::p);
    t.focus = focus_change::gained;
    t.ticks(100);
    EXPECT_EQ(t.g.w.step_number(), step);
    EXPECT_EQ(cam(t).seconds, seconds);
    EXPECT_EQ(cam(t).timer0, timer);
    EXPECT_EQ(t.s->menus().page(), menu_page::main);
    EXPECT_EQ(t.s->menus().focus(), static_cast<int>(main_row::resume));
    // Resume: the tick of the choice and the countdown's after it stand still, then it runs.
    int still = 0;
    t.press(keys::enter);
    while (!t.tick()) {
        ++still;
        t.release(keys::enter);
        ASSERT_LE(still, countdown_ticks);
    }
    EXPECT_EQ(still, countdown_ticks);
    EXPECT_FALSE(t.s->paused());
    EXPECT_EQ(t.g.w.step_number(), step + 1);
}

// A tick of a run as the trace shows it: the line, and a digest of the same line with every
// entity and its fields, which holds the whole world.
struct traced_tick {
    std::string line;
    std::size_t world = 0;
    bool operator==(const traced_tick&) const = default;
};

// Every tick of a run by a script of ticks, the paused ones marked.
std::vector<traced_tick>
traced(const std::vector<std::pair<int, std::function<void(session_game&)>>>& at, int ticks,
       std::uint64_t seed) {
    session_game t(false);
    t.g.seeds = fixed_seed(seed);
    t.g.w.start();
    t.start();
    std::ostringstream brief_out, full_out;
    trace_writer brief(brief_out, false), full(full_out, true);
    std::vector<traced_tick> out;
    for (int i = 1; i <= ticks; ++i) {
        for (const auto& [tick, act] : at)
            if (tick == i) act(t);
        brief_out.str("");
        full_out.str("");
        if (t.tick()) {
            brief.write_step(t.g.w, t.g.sound);
            full.write_step(t.g.w, t.g.sound);
        } else {
            brief.write_paused(t.g.w, *t.s);
        }
        out.push_back({brief_out.str(), std::hash<std::string>{}(full_out.str())});
    }
    return out;
}

// The tick at which the first run of a trace ended: the sphere back in phase 0.
std::size_t first_death(const std::vector<traced_tick>& ticks) {
    double before = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const auto line = nlohmann::json::parse(ticks[i].line);
        if (!line.contains("phase")) continue; // a paused tick
        const double phase = line.at("phase").get<double>();
        if (before > 0 && phase == 0) return i + 1;
        before = phase;
    }
    return 0;
}

TEST(pause, a_run_paused_for_300_ticks_dies_300_ticks_later_with_every_step_the_same) {
    const auto press = [](key_code k) { return [k](session_game& t) { t.press(k); }; };
    const auto release = [](key_code k) { return [k](session_game& t) { t.release(k); }; };
    // Seed 12 starts with an attack that hits a marker standing still, about 380 ticks in.
    const auto plain = traced({{2, press(keys::enter)}, {3, release(keys::enter)}}, 500, 12);
    // Paused at tick 200 by Escape; Resume chosen at tick 440, the countdown ends at 500.
    const auto paused = traced({{2, press(keys::enter)},
                                {3, release(keys::enter)},
                                {200, press(keys::escape)},
                                {201, release(keys::escape)},
                                {440, press(keys::enter)},
                                {441, release(keys::enter)}},
                               800, 12);
    const std::size_t died = first_death(plain);
    ASSERT_GT(died, 200u) << "the run must last into the pause";
    EXPECT_EQ(first_death(paused), died + 300);
    std::vector<traced_tick> unpaused;
    int still = 0;
    for (const auto& t : paused) {
        if (t.line.find("\"paused\":true") != std::string::npos) {
            ++still;
            EXPECT_EQ(t.line.rfind("{\"step\":199,\"paused\":true", 0), 0u) << t.line;
        } else {
            unpaused.push_back(t);
        }
    }
    EXPECT_EQ(still, 300);
    ASSERT_EQ(unpaused.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(unpaused[i], plain[i]) << "step " << i + 1 << ": " << plain[i].line;
}

TEST(pause, losing_the_focus_pauses_a_run_and_holds_a_countdown_but_never_the_title) {
    session_game t;
    t.focus = focus_change::lost;
    EXPECT_TRUE(t.tick()) << "the title goes on";
    EXPECT_FALSE(t.s->menus().open());
    start_run(t);
    t.focus = focus_change::lost;
    EXPECT_FALSE(t.tick());
    EXPECT_TRUE(t.s->paused());
    t.tap(keys::enter); // Resume: the countdown begins
    t.ticks(10);
    EXPECT_EQ(t.s->menus().page(), menu_page::countdown);
    t.focus = focus_change::lost;
    EXPECT_FALSE(t.tick());
    EXPECT_EQ(t.s->menus().page(), menu_page::main) << "away again: the pause's page is back";
    t.ticks(countdown_ticks * 2);
    EXPECT_TRUE(t.s->paused());
}

TEST(title_menu, opens_over_the_running_field_and_takes_the_keys_and_clicks) {
    session_game t;
    t.ticks(5);
    t.press(keys::escape);
    EXPECT_TRUE(t.tick()) << "the field goes on under the title's menu";
    t.release(keys::escape);
    EXPECT_TRUE(t.s->menus().open());
    EXPECT_FALSE(t.s->menus().over_pause());
    const std::uint64_t step = t.g.w.step_number();
    // A click on the play button under the menu and the start key in it start nothing.
    t.pointer = t.g.w.first<play_button>()->pos();
    t.button = true;
    t.tick();
    t.button = false;
    t.tick();
    t.tap(keys::space); // chooses "Back": the menu closes
    EXPECT_FALSE(t.s->menus().open());
    t.ticks(3);
    EXPECT_EQ(t.g.w.step_number(), step + 6);
    EXPECT_FALSE(in_run(t));
    EXPECT_EQ(t.g.w.first<play_button>()->state, 0);
    t.tap(keys::space);
    EXPECT_TRUE(in_run(t)) << "with the menu gone, the start key starts";
}

TEST(start_key, starts_a_run_exactly_as_a_click_on_the_play_button) {
    // The world as a click leaves it, step by step.
    const auto lines_after = [](const std::function<void(session_game&)>& start) {
        session_game t;
        t.ticks(30);
        start(t);
        std::ostringstream out;
        trace_writer trace(out, true);
        for (int i = 0; i < 240; ++i) {
            t.tick();
            trace.write_step(t.g.w, t.g.sound);
        }
        return out.str();
    };
    const std::string clicked = lines_after([](session_game& t) {
        t.pointer = t.g.w.first<play_button>()->pos();
        t.was_button = true; // released over the button in the next tick
    });
    const struct {
        const char* what;
        std::function<void(session_game&)> start;
    } cases[] = {
        {"Return", [](session_game& t) { t.press(keys::enter); }},
        {"Space", [](session_game& t) { t.press(keys::space); }},
        {"the pad's A", [](session_game& t) { t.pad_press(pad_button::a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines_after(c.start), clicked);
    }
    // The fixture's click did start a run, so the comparison means something.
    EXPECT_NE(clicked.find("\"timer0\":60"), std::string::npos);
}

TEST(session_run_end, is_told_at_a_hit_and_at_no_start_restart_or_pause) {
    session_game t;
    for (int i = 0; i < 5; ++i) {
        t.tick();
        EXPECT_FALSE(t.s->run_ended());
    }
    start_run(t);
    EXPECT_FALSE(t.s->run_ended());
    t.tap(keys::escape);
    t.tap(keys::enter);
    t.ticks(countdown_ticks);
    EXPECT_FALSE(t.s->run_ended());
    // A hit: the pad's rumble hangs on this.
    testing::hazard_on_marker(t.g.w);
    t.tick();
    EXPECT_TRUE(t.s->run_ended());
    t.tick();
    EXPECT_FALSE(t.s->run_ended()) << "once";
    // R during a run ends it too, but by no hit.
    start_run(t);
    t.press(keys::r);
    t.tick();
    EXPECT_FALSE(t.s->run_ended());
}

} // namespace
} // namespace gyre
