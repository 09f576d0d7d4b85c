// The attract mode: an idle title plays a demo in a world of its own, and the first key,
// click or pad button gives the title back exactly as it stood.
#include "core/field.h"
#include "director/play_button.h"
#include "director/sound_option.h"
#include "headless/trace.h"
#include "playfield/camera.h"
#include "session/demo_label.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/session.h"
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

using namespace testing;

// A session whose title plays demos, their cues on speakers of their own.
struct attract_game : session_game {
    // Kept apart from the game's own t.g.sound, so a test can tell by the log which world a cue
    // came from.
    recording_sound speakers;
    fixed_seed demo_seeds{77};

    // The storage may be filled before start().
    explicit attract_game(bool start_now = true) : session_game(false) {
        // The base is always built unstarted, so start() runs only when the speakers and the demo
        // seeds exist. With start_now false the caller fills the storage and calls start() itself.
        if (start_now) start();
    }
    void start() {
        session_game::start();
        s->enable_attract(attract_services{launch_field_builder(), demo_seeds, &speakers});
    }
    // Ticks until a demo shows; the tick it first shows in, or 0 within `most` ticks.
    std::uint64_t until_demo(int most) {
        // It ticks before it looks, so even a demo already showing costs one tick. The result
        // counts the session's ticks from its start, not from this call: a title left alone for
        // 700 ticks first still returns 1201.
        for (int i = 0; i < most; ++i) {
            tick();
            if (s->demo_shown()) return s->ticks();
        }
        return 0;
    }
};

// The world's whole state after a step: its trace line with every entity.
std::string full_line(session_game& t) {
    // A new writer for each line, so a line depends on nothing written for an earlier step and
    // lines of two sessions can be compared.
    std::ostringstream out;
    trace_writer(out, true).write_step(t.g.w, t.g.sound);
    return out.str();
}

// With an idle count of 1200, a stick pushed in tick 701 must bring the demo in tick 701 + 1200 +
// 1 = 1902, well within the 2000 ticks that until_demo() may add.
TEST(attract, an_idle_title_starts_a_demo_after_1200_ticks_and_a_touch_starts_the_count_again) {
    const struct {
        const char* name;
        std::function<void(attract_game&)> touch; // ends with its last tick of input
        int at = 700;                             // ticks before it
    } cases[] = {
        {"nothing", [](attract_game&) {}},
        {"a key", [](attract_game& t) { t.tap('x'); }},
        // After the demo's copy has started, a second before the demo would show.
        {"a key at the last moment", [](attract_game& t) { t.tap('x'); }, 1140},
        {"a pad button", [](attract_game& t) { t.pad_tap(pad_button::b); }},
        {"the stick",
         [](attract_game& t) {
             t.stick = -0.6;
             t.tick();
             // Centred without a tick of its own: the count must run from the tick with the stick
             // pushed, and its return to the middle must not start it again.
             t.stick = 0;
         }},
        {"a click",
         [](attract_game& t) {
             t.button = true;
             t.tick();
             // Letting the button go is input too, unlike the stick's return, so this case has to
             // end with the tick that carries it.
             t.button = false;
             t.tick(); // the release
         }},
        {"the pointer moving",
         [](attract_game& t) {
             // The pointer stays where it went. Only the tick of the move may count, or a resting
             // pointer would hold the demo off for good.
             t.pointer = {1500, 1500};
             t.tick();
         }},
        {"the focus coming back",
         [](attract_game& t) {
             t.focus = focus_change::gained;
             t.tick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attract_game t;
        t.ticks(c.at);
        c.touch(t);
        // An untouched title counts from tick 0. In the other cases touch() has just run the last
        // tick with input, so the session's tick number is where the count begins again.
        const std::uint64_t last_touched = std::string(c.name) == "nothing" ? 0 : t.s->ticks();
        EXPECT_EQ(t.until_demo(2000), last_touched + attract_idle_ticks + 1);
        EXPECT_FALSE(t.s->paused()) << "a demo is no pause: its sound plays";
    }
}

TEST(attract, no_demo_starts_over_a_run_an_open_menu_or_the_controls_card) {
    const struct {
        const char* name;
        std::function<void(attract_game&)> open;
    } cases[] = {
        {"a run",
         [](attract_game& t) {
             t.tap(keys::c); // invulnerable, so the run lasts
             start_run(t);
         }},
        {"the title's menu", [](attract_game& t) { t.tap(keys::escape); }},
        {"the controls card", [](attract_game& t) { t.tap(keys::f1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attract_game t;
        c.open(t);
        // An idle title would need 1201 ticks, so 1500 without a demo show that the open run, menu
        // or card held it off.
        EXPECT_EQ(t.until_demo(1500), 0u);
    }
}

TEST(attract, a_key_a_click_or_a_pad_button_ends_the_demo_and_the_title_goes_on_as_it_stood) {
    // Each ender acts on the title if it leaks through: a start, a restart, the menu, the card,
    // a click on the play button, the pad's start and pause, steering.
    const struct {
        const char* name;
        std::function<void(attract_game&)> press;
        std::function<void(attract_game&)> release;
    } cases[] = {
        {"the start key", [](attract_game& t) { t.press(keys::space); },
         [](attract_game& t) { t.release(keys::space); }},
        {"R held", [](attract_game& t) { t.press(keys::r); },
         [](attract_game& t) { t.release(keys::r); }},
        {"Escape", [](attract_game& t) { t.press(keys::escape); },
         [](attract_game& t) { t.release(keys::escape); }},
        {"F1", [](attract_game& t) { t.press(keys::f1); },
         [](attract_game& t) { t.release(keys::f1); }},
        {"a click on the play button",
         [](attract_game& t) {
             // The place comes from the game's world, not the demo's: if the click leaked through,
             // it would land on the title's own button.
             t.pointer = t.g.w.first<play_button>()->pos();
             t.button = true;
         },
         [](attract_game& t) { t.button = false; }},
        {"the pad's A", [](attract_game& t) { t.pad_press(pad_button::a); },
         [](attract_game& t) { t.pad_release(pad_button::a); }},
        {"the pad's Start", [](attract_game& t) { t.pad_press(pad_button::start); },
         [](attract_game& t) { t.pad_release(pad_button::start); }},
        {"the stick", [](attract_game& t) { t.stick = 1; }, [](attract_game& t) { t.stick = 0; }},
    };
    // The title as it goes on untouched: the world's state after each step.
    std::vector<std::string> untouched;
    {
        session_game plain;
        // Collects 1260 steps from a session without attract mode. The cases below make 1241, so
        // comparing by index stays inside this list.
        while (untouched.size() < attract_idle_ticks + 60)
            if (plain.tick()) untouched.push_back(full_line(plain));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attract_game t;
        std::vector<std::string> steps;
        const auto tick = [&] {
            // tick() tells whether the game's world stepped. Ticks spent on a demo add no line, so
            // the lines can be set against the untouched title's one by one.
            const bool stepped = t.tick();
            if (stepped) steps.push_back(full_line(t));
            return stepped;
        };
        for (std::uint64_t i = 0; i < attract_idle_ticks; ++i) tick();
        // The first of these 30 is the tick the demo appears in, and already the title stands
        // still.
        for (int i = 0; i < 30; ++i) EXPECT_FALSE(tick());
        ASSERT_TRUE(t.s->demo_shown());
        c.press(t);
        EXPECT_TRUE(tick()) << "the title is back in the tick of the input";
        EXPECT_FALSE(t.s->demo_shown());
        EXPECT_EQ(t.s->demo_world(), nullptr);
        // Held for a while: still the demo's.
        for (int i = 0; i < 20; ++i) tick();
        // Some input acts on its release, as a click on the play button does, so the release gets
        // ticks of its own and must not reach the title either.
        c.release(t);
        for (int i = 0; i < 20; ++i) tick();
        // The field goes on stepping under the title's menu, so the comparison of steps alone
        // could miss a menu that opened.
        EXPECT_EQ(t.s->menus().page(), menu_page::closed);
        EXPECT_FALSE(t.s->presentation().controls_card_shown());
        // 1200 steps before the demo, one in the tick of the press, 20 while held and 20 after the
        // release: 1241.
        ASSERT_EQ(steps.size(), attract_idle_ticks + 41);
        // Counts the leading steps that agree, so a failure can name the first one that differs.
        std::size_t same = 0;
        while (same < steps.size() && steps[same] == untouched[same]) ++same;
        EXPECT_EQ(same, steps.size()) << "the title went otherwise from step " << same + 1;
    }
}

TEST(attract, a_key_pressed_again_after_the_demo_is_the_titles) {
    attract_game t;
    ASSERT_NE(t.until_demo(1300), 0u);
    // This press only ends the demo. Its release is part of the same tap, so the next one counts
    // as a fresh press.
    t.tap(keys::space);
    EXPECT_FALSE(in_run(t));
    t.tap(keys::space);
    EXPECT_TRUE(in_run(t)) << "the next press starts a run";
}

TEST(attract, every_demo_has_a_seed_of_its_own) {
    attract_game t;
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(t.until_demo(1300), 0u);
        seeds.push_back(t.s->attract()->demo()->seed());
        // Ends the demo and starts the idle count again, so the next round waits for a new one.
        t.tap('x');
    }
    EXPECT_EQ(t.s->attract()->demos_started(), 3u);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_NE(seeds[i], 12345u) << "the game's own seed";
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(seeds[i], seeds[j]);
    }
}

TEST(attract, a_demo_plays_its_own_run_writes_nowhere_and_keeps_its_sounds_to_the_speakers) {
    const struct {
        int sound; // the toggle's state: 1 off
    } cases[] = {{0}, {1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        attract_game t(false);
        t.g.storage.values["general/sound"] = c.sound;
        t.g.storage.values["general/hiscore"] = 3;
        t.g.storage.texts["options/volume"] = "40";
        t.g.storage.texts["options/effects_volume"] = "70";
        // The order matters: the stored values are in place before the world starts, and the
        // session starts on that world.
        t.g.w.start();
        t.start();
        // The speakers' volumes as the game's toggle and options left them.
        t.speakers.set_master_volume(t.g.sound.master_volume());
        t.speakers.set_music_volume(t.g.sound.music_volume());
        t.speakers.set_effects_volume(t.g.sound.effects_volume());
        t.speakers.keep_log(true);
        t.g.sound.keep_log(true);
        // The copies show a changed value, the counter also a write that leaves the value as it
        // was.
        const auto stored = t.g.storage.values;
        const auto stored_texts = t.g.storage.texts;
        const int writes = t.g.storage.writes;
        ASSERT_NE(t.until_demo(1300), 0u);
        // Taken only now, since the title may have played cues of its own while it waited.
        const std::size_t game_cues = t.g.sound.log().size();
        for (int i = 0; i < 900 && t.s->demo_shown(); ++i) t.tick();
        ASSERT_TRUE(t.s->demo_shown()) << "the autopilot keeps the demo's run alive";
        const world& demo = *t.s->demo_world();
        // 900 ticks are fifteen seconds, which leaves room for the demo's start. Ten is also above
        // the stored record of 3, so a record that leaked out would have been written.
        EXPECT_GE(demo.first<camera>()->seconds, 10) << "its own click started its run";
        EXPECT_EQ(demo.first<sound_option>()->state, c.sound);
        EXPECT_EQ(demo.first<sound_option>()->frame, c.sound);
        // Its cues reach the speakers, and no volume of theirs changes.
        EXPECT_FALSE(t.speakers.log().empty());
        EXPECT_DOUBLE_EQ(t.speakers.master_volume(), c.sound ? 0 : 1);
        EXPECT_DOUBLE_EQ(t.speakers.music_volume(), t.g.sound.music_volume());
        // The stored 40 and 70 are percentages that multiply: 0.4 * 0.7 = 0.28. The sound toggle
        // leaves this alone and acts on the master volume.
        EXPECT_DOUBLE_EQ(t.speakers.effects_volume(), 0.4 * 0.7);
        EXPECT_EQ(t.g.sound.log().size(), game_cues) << "the game's cues are the game's alone";
        // Its run outlasted the record, which stays the player's.
        EXPECT_EQ(t.g.storage.writes, writes);
        EXPECT_EQ(t.g.storage.values, stored);
        EXPECT_EQ(t.g.storage.texts, stored_texts);
        EXPECT_DOUBLE_EQ(cam(t).record.best, 3);
        // Ending the demo must not save anything either.
        t.tap(keys::space);
        EXPECT_EQ(t.g.storage.writes, writes);
    }
}

TEST(attract, the_demo_is_drawn_labelled_without_a_record_and_the_title_comes_back) {
    attract_game t;
    ASSERT_NE(t.until_demo(1300), 0u);
    t.ticks(400);
    const auto texts_of = [](const frame& f) {
        std::vector<std::string> out;
        for (const overlay_item& it : f.overlay)
            if (const auto* text = std::get_if<overlay_text>(&it)) out.push_back(text->text);
        return out;
    };
    const frame shown = t.s->picture();
    const auto labels = texts_of(shown);
    EXPECT_NE(std::find(labels.begin(), labels.end(), demo_title), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), demo_prompt), labels.end());
    // The score as the texts over the play write it: each number after its caption.
    const auto captioned = [](const frame& f, const char* caption) -> const overlay_text* {
        // The result points into the frame's overlay, so the frame has to outlive it; both
        // pictures below are kept in locals for that.
        for (const overlay_item& it : f.overlay)
            if (const auto* text = std::get_if<overlay_text>(&it); text && text->caption == caption)
                return text;
        return nullptr;
    };
    EXPECT_FALSE(captioned(shown, "BEST")) << "the demo's record is not the player's";
    const overlay_text* counter = captioned(shown, "TIME");
    ASSERT_TRUE(counter) << "the picture is the demo's, with its run's time";
    EXPECT_EQ(counter->text, std::to_string(t.s->demo_world()->first<camera>()->seconds));
    t.tap('x');
    const frame title = t.s->picture();
    const auto after = texts_of(title);
    EXPECT_EQ(std::find(after.begin(), after.end(), demo_title), after.end());
    EXPECT_TRUE(captioned(title, "BEST")) << "the title shows the player's record again";
}

TEST(attract, the_games_own_steering_sees_only_the_games_steps) {
    attract_game t;
    int steered = 0;
    // Passes the input on unchanged and only counts, so the hook itself cannot alter the run.
    t.s->set_steering([&](world&, const input_frame& in) {
        ++steered;
        return in;
    });
    ASSERT_NE(t.until_demo(1300), 0u);
    t.ticks(200);
    t.tap('x');
    t.ticks(10);
    // Had the demo's steps gone through this hook too, its 200 and more ticks would put the count
    // above the game's own steps.
    EXPECT_EQ(steered, t.stepped);
    EXPECT_EQ(static_cast<std::uint64_t>(t.stepped), t.g.w.step_number());
}

} // namespace
} // namespace gyre
