// The menus and the controls in play: pads and rebound keys steering as the arrows do, the
// options and keys the menus change, and the controls card.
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

// The stored keys must be in place before start(), so the session is built with false and started
// by hand. The Left arrow changes sides here: by default it steers left, and the stored texts give
// it to steering right.
TEST(controls_in_play, a_rebound_key_steers_and_the_old_one_no_longer_does) {
    session_game t(false);
    t.g.storage.texts["controls/left"] = "Q";
    t.g.storage.texts["controls/right"] = "Left, E";
    t.start();
    start_run(t);
    const struct {
        key_code k;
        // One tick of steering turns the marker by 1, left being positive, so ten ticks give 10 or
        // -10. A, Right and D were default keys that the stored texts leave out, so they turn it
        // by 0.
        double turn; // in ten ticks
    } cases[] = {{'q', 10},    {keys::left, -10}, {'e', -10},
                 {keys::a, 0}, {keys::right, 0},  {keys::d, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const double before = marker(t).angle_offset;
        t.press(c.k);
        t.ticks(10);
        t.release(c.k);
        // The tick after the release is measured too: the turn stays at 10 over eleven ticks only
        // if steering stops as soon as the key is up.
        t.tick();
        EXPECT_DOUBLE_EQ(marker(t).angle_offset - before, c.turn);
    }
}

TEST(controls_in_play, the_d_pad_and_the_stick_steer_exactly_like_the_arrows) {
    // The marker's angle at each of 40 ticks of holding, after a run started.
    const auto angles = [](const std::function<void(session_game&, bool)>& hold) {
        // A new session for each call starts the paths from the same state, which is what lets
        // them be compared as exact doubles, without a tolerance.
        session_game t;
        start_run(t);
        std::vector<double> out;
        for (int i = 0; i < 40; ++i) {
            // Held for the ticks 0 to 29 and let go for the last ten, so the path after the
            // release has to match as well.
            hold(t, i < 30);
            t.tick();
            out.push_back(marker(t).angle_offset);
        }
        return out;
    };
    const auto key_held = [](key_code k) {
        // The key is captured by value because the returned function outlives this call.
        return [k](session_game& t, bool on) { on ? t.press(k) : t.release(k); };
    };
    const auto pad_held = [](pad_button b) {
        return [b](session_game& t, bool on) { on ? t.pad_press(b) : t.pad_release(b); };
    };
    const auto stick = [](double x) {
        return [x](session_game& t, bool on) { t.stick = on ? x : 0; };
    };
    const auto left = angles(key_held(keys::left));
    const auto right = angles(key_held(keys::right));
    const auto still = angles([](session_game&, bool) {});
    // If the arrow did nothing, left and still would be the same path and the cases below could
    // not tell steering from rest.
    ASSERT_NE(left, still);
    // The stick steers fully or not at all: 0.01 past the dead zone gives the same path as a full
    // push, and 0.01 inside it the same as no input. The references in like point at the three
    // paths above, which outlive the table.
    const struct {
        const char* what;
        std::function<void(session_game&, bool)> hold;
        const std::vector<double>& like;
    } cases[] = {
        {"d-pad left", pad_held(pad_button::dpleft), left},
        {"d-pad right", pad_held(pad_button::dpright), right},
        {"stick full left", stick(-1), left},
        {"stick just past the dead zone", stick(-stick_dead_zone - 0.01), left},
        {"stick right", stick(0.6), right},
        {"stick inside the dead zone", stick(-stick_dead_zone + 0.01), still},
        {"stick drifting right", stick(0.1), still},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(angles(c.hold), c.like);
    }
}

TEST(pads, start_pauses_a_run_and_a_and_b_work_the_menu) {
    session_game t;
    start_run(t);
    t.pad_press(pad_button::start);
    // The pause takes hold on the tick that sees Start, not on the one after it.
    EXPECT_FALSE(t.tick());
    t.pad_release(pad_button::start);
    t.pad_tap(pad_button::dpdown);
    t.pad_tap(pad_button::dpdown);
    EXPECT_EQ(t.s->menus().focus(), static_cast<int>(row_of(option::music_volume)));
    // Held down, the d-pad repeats after a while.
    t.pad_press(pad_button::dpdown);
    // Counting the tick of the press as 0, the focus moves at 0, at the delay, and at one and two
    // repeats after it: four moves, which is the + 4 below. The + 1 is for tick 0 itself, so
    // changing the delay or the repeat rate leaves the sum right.
    t.ticks(pad_repeat_delay + pad_repeat_every * 2 + 1);
    t.pad_release(pad_button::dpdown);
    t.tick();
    EXPECT_EQ(t.s->menus().focus(), static_cast<int>(row_of(option::music_volume)) + 4);
    // B only brings the focus back to Resume and the game stays paused; it takes A to go on, and
    // that leads to the countdown and not straight into the run.
    t.pad_tap(pad_button::b);
    EXPECT_EQ(t.s->menus().focus(), static_cast<int>(main_row::resume)) << "B shows Resume";
    EXPECT_TRUE(t.s->paused());
    t.pad_tap(pad_button::a);
    EXPECT_EQ(t.s->menus().page(), menu_page::countdown);
}

TEST(options_menu, levels_move_in_tens_and_reach_the_sound_port_and_the_file) {
    session_game t(false);
    t.g.storage.texts["options/music_volume"] = "55";
    t.start();
    EXPECT_DOUBLE_EQ(t.g.sound.music_volume(), 0.55);
    EXPECT_DOUBLE_EQ(t.g.sound.effects_volume(), 1);
    to_row(t, row_of(option::volume));
    // From 100 down by 90 and 80 to 70.
    for (int i = 0; i < 3; ++i) t.tap(keys::left);
    EXPECT_EQ(t.s->options()[option::volume], 70);
    EXPECT_DOUBLE_EQ(t.g.storage.values.at("options/volume"), 70);
    EXPECT_DOUBLE_EQ(t.g.sound.effects_volume(), 0.7);
    // The two levels multiply: 0.7 * 0.55 is 0.385. A product of doubles may be off in its last
    // bits, hence the tolerance.
    EXPECT_NEAR(t.g.sound.music_volume(), 0.7 * 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(t.g.sound.master_volume(), 1) << "the toggle's master volume stays";
    t.tap(keys::down);
    t.tap(keys::right); // 55 up to the next ten
    EXPECT_EQ(t.s->options()[option::music_volume], 60);
    // From 60, four steps reach 100 and two more must leave it there. Right stops at the top,
    // where Enter goes round to 0.
    for (int i = 0; i < 6; ++i) t.tap(keys::right);
    EXPECT_EQ(t.s->options()[option::music_volume], 100) << "a level stops at 100";
    t.tap(keys::enter);
    EXPECT_EQ(t.s->options()[option::music_volume], 0) << "chosen at the top it goes round";
    EXPECT_DOUBLE_EQ(t.g.sound.music_volume(), 0);
    t.tap(keys::down); // effects
    t.tap(keys::down); // reduced flashing
    t.tap(keys::enter);
    EXPECT_TRUE(t.s->options().on(option::reduced_flashing));
    EXPECT_DOUBLE_EQ(t.g.storage.values.at("options/reduced_flashing"), 1);
    t.tap(keys::left);
    EXPECT_FALSE(t.s->options().on(option::reduced_flashing));
}

TEST(options_menu, quit_and_backspace_end_the_game) {
    for (bool by_row : {true, false}) {
        SCOPED_TRACE(by_row ? "Quit" : "Backspace");
        session_game t;
        // Backspace is tried with the focus on another row than Quit, so it is the key that ends
        // the game and not the row. Merely reaching the Quit row must not end it either.
        to_row(t, by_row ? main_row::quit : row_of(option::fullscreen));
        EXPECT_FALSE(t.s->quit_requested());
        t.tap(by_row ? keys::enter : keys::backspace);
        EXPECT_TRUE(t.s->quit_requested());
    }
}

TEST(options_menu, a_record_run_left_from_the_pause_by_quit_or_backspace_keeps_its_record) {
    for (bool by_row : {true, false}) {
        SCOPED_TRACE(by_row ? "Quit" : "Backspace");
        session_game t;
        // A stored record of 1 is low enough for an unsteered run to beat within the 200 ticks
        // below.
        t.g.storage.values[std::string(settings_section) + "/" + hiscore_key] = 1;
        t.tap(keys::enter); // a run, steered by no one
        for (int i = 0; i < 200; ++i) t.tick();
        // Read before leaving, as the value the storage has to hold afterwards. The check that it
        // is above 1 matters: with the record unbeaten, the old value in storage would pass for a
        // saved one.
        const double shown = t.g.w.first<camera>()->record.best;
        ASSERT_GT(shown, 1) << "the run beat the record";
        to_row(t, by_row ? main_row::quit : row_of(option::fullscreen));
        ASSERT_TRUE(t.s->paused());
        t.tap(by_row ? keys::enter : keys::backspace);
        EXPECT_TRUE(t.s->quit_requested());
        EXPECT_EQ(t.g.storage.values[std::string(settings_section) + "/" + hiscore_key], shown);
    }
}

TEST(options_menu, stats_asks_the_window_for_the_page_once_and_leaves_the_menu_open) {
    session_game t;
    to_row(t, main_row::stats);
    EXPECT_FALSE(t.s->stats_asked());
    // Press and release are ticked apart so the request can be read after each: set after the
    // first tick, gone after the second.
    t.press(keys::enter);
    t.tick();
    EXPECT_TRUE(t.s->stats_asked());
    EXPECT_TRUE(t.s->menus().open()) << "back from the page, the menu is where it was";
    t.release(keys::enter);
    t.tick();
    EXPECT_FALSE(t.s->stats_asked()) << "one page for one choice";
}

TEST(options_menu, the_world_steps_with_the_input_the_session_gives_it) {
    // What the session hands the world, after the controls, is what a replay keeps.
    session_game t;
    // The world sees key::left and never learns that it was A, so the input kept for a replay does
    // not depend on the player's bindings. In the same way Space reaches it as key::start.
    t.press(keys::a); // the second key of steering left
    t.tick();
    EXPECT_TRUE(t.s->last_input().is_held(key::left));
    EXPECT_TRUE(t.s->last_input().is_pressed(key::left));
    t.release(keys::a);
    t.press(keys::space);
    t.tick();
    EXPECT_FALSE(t.s->last_input().is_held(key::left));
    EXPECT_TRUE(t.s->last_input().is_pressed(key::start));
}

TEST(options_menu, the_pointer_points_at_rows_and_a_click_chooses_where_it_began) {
    session_game t;
    t.tap(keys::escape);
    // The rows are taken from the menu's own layout, indexed by main_row, so the clicks follow
    // when the layout changes.
    const page_layout l = layout_of(menu_page::main, view_width, view_height);
    const auto row_centre = [&](main_row r) {
        return l.rows[static_cast<std::size_t>(r)].centre();
    };
    // The pointer rests on Resume for a tick first, so that the next tick sees it move onto
    // another row.
    t.screen = row_centre(main_row::resume);
    t.tick();
    t.screen = row_centre(row_of(option::fixed_view));
    t.tick();
    EXPECT_EQ(t.s->menus().focus(), static_cast<int>(row_of(option::fixed_view)))
        << "hover focuses";
    t.button = true;
    t.tick();
    t.button = false;
    t.tick();
    EXPECT_TRUE(t.s->options().on(option::fixed_view));
    // Pressed on one row and let go on another: nothing is chosen.
    t.button = true;
    t.tick();
    t.screen = row_centre(row_of(option::fullscreen));
    t.tick();
    t.button = false;
    t.tick();
    // The option was already on, so a press that chose by itself would have turned it off here.
    EXPECT_TRUE(t.s->options().on(option::fixed_view));
    EXPECT_FALSE(t.s->options().on(option::fullscreen));
    // A level is turned by the side of its value the click lands on.
    const area v = value_area(l.rows[static_cast<std::size_t>(row_of(option::volume))]);
    // Ten units in from the left edge of the value lowers 100 to 90; ten in from the right edge
    // raises it to 100 again.
    for (const auto& [x, want] : {std::pair{v.x + 10, 90}, std::pair{v.x + v.width - 10, 100}}) {
        t.screen = vec2{x, v.centre().y};
        t.tick();
        t.button = true;
        t.tick();
        t.button = false;
        t.tick();
        EXPECT_EQ(t.s->options()[option::volume], want);
    }
    // The menu closed by a click: the release over the play button below reaches nothing.
    t.screen = row_centre(main_row::resume);
    // Two places are set: t.screen is over the menu's Resume row and t.pointer is over the play
    // button in the world. A release passed on to the world would start a run, which the last
    // check rules out.
    t.pointer = t.g.w.first<play_button>()->pos();
    t.tick();
    t.button = true;
    t.tick();
    t.button = false;
    t.tick();
    EXPECT_FALSE(t.s->menus().open());
    EXPECT_FALSE(in_run(t));
}

TEST(controls_menu, a_place_takes_the_next_key_pressed_and_the_file_keeps_it) {
    session_game t;
    to_row(t, main_row::controls);
    t.tap(keys::enter);
    ASSERT_EQ(t.s->menus().page(), menu_page::controls);
    t.tap(keys::right); // the second place of Left
    t.tap(keys::enter);
    ASSERT_EQ(t.s->menus().page(), menu_page::capture);
    t.tap(keys::r);
    EXPECT_EQ(t.s->menus().page(), menu_page::capture) << "R keeps its meaning";
    EXPECT_NE(t.s->menus().note().find("R keeps"), std::string::npos);
    t.tap('q');
    EXPECT_EQ(t.s->menus().page(), menu_page::controls);
    EXPECT_EQ(t.s->keys().of(action::left), (action_keys{keys::left, 'q'}));
    EXPECT_EQ(t.g.storage.texts.at("controls/left"), "Left, Q");
    EXPECT_EQ(t.g.storage.texts.count("controls/right"), 0u) << "only what changed is written";
    // Escape gives up waiting; Delete clears the place.
    t.tap(keys::enter);
    // While a place waits for a key, Escape and Delete act on the waiting and are not taken as the
    // new key.
    t.tap(keys::escape);
    EXPECT_EQ(t.s->keys().of(action::left), (action_keys{keys::left, 'q'}));
    t.tap(keys::enter);
    t.tap(keys::del);
    EXPECT_EQ(t.s->keys().of(action::left), (action_keys{keys::left, keys::none}));
    EXPECT_EQ(t.g.storage.texts.at("controls/left"), "Left");
    // A key of another action moves here, and says so; both are written.
    t.tap(keys::down); // Right
    t.tap(keys::left); // its first place
    t.tap(keys::enter);
    t.tap(keys::p);
    // The two keys trade places. Right had the Right arrow and D, Pause had Escape and P; P goes
    // to Right's first place, and the arrow it replaces fills the place P left, so neither action
    // loses a key.
    EXPECT_EQ(t.s->keys().of(action::right), (action_keys{'p', keys::d}));
    EXPECT_EQ(t.s->keys().of(action::pause), (action_keys{keys::escape, keys::right}));
    EXPECT_NE(t.s->menus().note().find("moved here from Pause"), std::string::npos);
    EXPECT_EQ(t.g.storage.texts.at("controls/pause"), "Escape, Right");
    // Reset brings back every default.
    for (int i = 0; i < 3; ++i) t.tap(keys::down);
    t.tap(keys::enter);
    // This covers Left as well, whose second place was cleared above.
    EXPECT_EQ(t.s->keys(), default_controls());
    t.tap(keys::escape);
    EXPECT_EQ(t.s->menus().page(), menu_page::main);
}

// Every text of the controls card as the session shows it, one a line.
std::string card_text(const session_game& t) {
    std::string out;
    for (const overlay_item& it : t.s->presentation().screen_overlay())
        if (const auto* text = std::get_if<overlay_text>(&it)) out += text->text + "\n";
    return out;
}

TEST(controls_card, f1_shows_the_players_own_keys_and_a_menu_puts_it_away) {
    session_game t(false);
    t.g.storage.texts["controls/left"] = "Q, Left";
    t.start();
    EXPECT_TRUE(card_text(t).empty());
    t.tap(keys::f1);
    const std::string card = card_text(t);
    EXPECT_NE(card.find("Q, Left\n"), std::string::npos) << card;
    EXPECT_NE(card.find("Right, D\n"), std::string::npos) << card;
    EXPECT_NE(card.find("PLAY, Enter, Space\n"), std::string::npos) << card;
    EXPECT_NE(card.find("Escape, P\n"), std::string::npos) << card;
    // Rebound on the Controls page, the card follows at once.
    to_row(t, main_row::controls);
    EXPECT_TRUE(card_text(t).empty()) << "the menu put the card away";
    t.tap(keys::enter);
    t.tap(keys::down); // Right
    t.tap(keys::enter);
    t.tap('e');
    // F1 works from the Controls page, without closing the menu first. E has taken the arrow's
    // place and D has kept its own, so the card reads "E, D".
    t.tap(keys::f1);
    EXPECT_NE(card_text(t).find("E, D\n"), std::string::npos) << card_text(t);
    t.tap(keys::f1);
    EXPECT_TRUE(card_text(t).empty());
}

} // namespace
} // namespace gyre
