// The window's front around a play: three scripted runs leave three history lines and their
// replays; the title's keys open the Stats page and the record run, which hold the world.
#include "attacks/catalogue.h"
#include "director/launch_field.h"
#include "platform/game_front.h"
#include "replay/history.h"
#include "scripts/frame_script.h"
#include "settings/controls.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A play of the wall spam in practice mode, in a data folder of its own, with the front
// around it as the window has it.
struct front_play : ::testing::Test {
    fs::path data;
    std::optional<settings_file> settings;
    fixed_seed seeds{3};
    silent_sound sound;
    std::optional<game_front> front;
    std::optional<world> w;

    void SetUp() override {
        static int made = 0;
        data = fs::temp_directory_path() /
               ("gyre-front-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(data);
        fs::create_directories(data);
        settings.emplace(data);
        front.emplace(data, nullptr, "test", "att_basic_wall_spam", *settings, seeds, sound);
        w.emplace(services{sound, front->storage(), front->seeds()},
                  launch_field_builder(attack_by_name("att_basic_wall_spam")->number));
        w->start();
        front->world_began(*w);
    }
    void TearDown() override { fs::remove_all(data); }

    // Plays a script to its step `until`, as the window steps the world.
    void play(const std::string& script, std::uint64_t until) {
        auto events = parse_replay_events(script, "script");
        ASSERT_TRUE(events) << events.error();
        frame_driver driver(*events);
        while (w->step_number() < until) {
            const input_frame in = driver.next(w->step_number() + 1);
            w->step(in);
            front->after_step(*w, in);
        }
        front->flush();
    }
    controls keys = default_controls();
    bool title_free = true;

    // A key's press as the window hands it over.
    bool press(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return front->take_event(e, *w, {}, fit_rect{0, 0, 1280, 720}, title_free, keys);
    }
};

TEST_F(front_play, three_runs_leave_three_history_lines_and_their_replays) {
    // Three runs standing still: the second invulnerable for its first seconds, so it lasts
    // longest and sets the record; the third ends below it.
    play("2 key start down\n3 key start up\n"
         "300 key start down\n301 key start up\n303 key c down\n304 key c up\n"
         "600 key c down\n601 key c up\n"
         "1200 key start down\n1201 key start up\n",
         1600);
    const auto h = read_history(data);
    ASSERT_TRUE(h) << h.error();
    ASSERT_EQ(h->runs.size(), 3u) << text_of(data / history_file_name);
    EXPECT_TRUE(h->skipped.empty());
    EXPECT_EQ(text_of(data / history_file_name).rfind(std::string(history_columns) + "\n", 0), 0u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    for (const history_entry& e : h->runs) {
        EXPECT_TRUE(std::regex_match(e.time, iso)) << e.time;
        EXPECT_EQ(e.attack, "att_basic_wall_spam");
        EXPECT_EQ(e.seed, 3u);
        EXPECT_EQ(e.score, static_cast<int>(e.steps / 60)) << "the score is the whole seconds";
        EXPECT_GE(e.phase, 1);
    }
    EXPECT_FALSE(h->runs[0].invulnerable);
    EXPECT_TRUE(h->runs[1].invulnerable);
    EXPECT_FALSE(h->runs[2].invulnerable);
    EXPECT_GT(h->runs[1].score, h->runs[0].score);
    EXPECT_LT(h->runs[2].score, h->runs[1].score);

    // The last run is the last replay; the best is the second, the one that set the record.
    const auto last = parse_replay(text_of(data / replays_folder / last_replay_name));
    const auto best = parse_replay(text_of(best_replay_path(data)));
    ASSERT_TRUE(last) << last.error();
    ASSERT_TRUE(best) << best.error();
    EXPECT_EQ(last->score, h->runs[2].score);
    EXPECT_EQ(last->run_first, 1200u);
    EXPECT_EQ(best->score, h->runs[1].score);
    EXPECT_EQ(best->run_first, 300u);
    EXPECT_EQ(best->only_attack, "att_basic_wall_spam");
}

TEST_F(front_play, the_titles_keys_open_the_stats_and_the_record_run_and_hold_the_world) {
    EXPECT_FALSE(press(SDLK_w)) << "no record run to watch yet";
    // Under a menu the title's keys are the menu's, and a key the player bound is its action's.
    title_free = false;
    EXPECT_FALSE(press(SDLK_s));
    title_free = true;
    ASSERT_TRUE(keys.bind(action::left, 1, 's'));
    EXPECT_FALSE(press(SDLK_s));
    keys = default_controls();
    EXPECT_TRUE(press(SDLK_s));
    EXPECT_TRUE(front->holding_world());
    frame f;
    front->draw(*w, f, true);
    EXPECT_FALSE(f.overlay.empty());
    // The page's keys reach the ticks, which hold the world and hand the page their moves.
    EXPECT_FALSE(press(SDLK_c));
    EXPECT_FALSE(press(SDLK_ESCAPE));
    EXPECT_TRUE(front->stats_shown());
    front->answer_stats(menu_moves{});
    EXPECT_TRUE(front->stats_shown()) << "a tick with nothing in it leaves the page up";
    menu_moves back;
    back.back = true;
    front->answer_stats(back);
    EXPECT_FALSE(front->holding_world());

    play("2 key start down\n3 key start up\n", 600);
    EXPECT_TRUE(fs::exists(best_replay_path(data)));
    EXPECT_TRUE(press(SDLK_w));
    ASSERT_TRUE(front->viewer());
    EXPECT_TRUE(front->holding_world());
    EXPECT_TRUE(press(SDLK_f));
    EXPECT_EQ(front->viewer()->speed(), 2);
    EXPECT_TRUE(press(SDLK_ESCAPE));
    EXPECT_EQ(front->viewer()->state(), viewing::done);
    front->stop_watching(*w);
    EXPECT_FALSE(front->holding_world());
    // In a run the title's keys are the world's.
    play(std::to_string(w->step_number() + 5) + " key start down\n", w->step_number() + 10);
    EXPECT_FALSE(press(SDLK_s));
}

// The texts the front puts over the title.
std::vector<std::string> title_texts(game_front& front, world& w) {
    frame f;
    front.draw(w, f, true);
    std::vector<std::string> out;
    for (const overlay_item& it : f.overlay)
        if (const auto* t = std::get_if<overlay_text>(&it)) out.push_back(t->text);
    return out;
}

bool says(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST_F(front_play, a_record_run_that_does_not_play_out_as_recorded_is_no_longer_passed_off) {
    play("2 key start down\n3 key start up\n", 600);
    const fs::path best = best_replay_path(data);
    std::string text = text_of(best);
    const auto at = text.find("# score ");
    ASSERT_NE(at, std::string::npos) << text;
    // An edited file claims a longer run than its input plays.
    text.replace(at, text.find('\n', at) - at, "# score 99");
    std::ofstream(best, std::ios::binary) << text;
    ASSERT_TRUE(press(SDLK_w));
    ASSERT_TRUE(front->viewer());
    for (int i = 0; i < 100000 && front->viewer()->state() != viewing::done; ++i)
        front->viewer()->step();
    ASSERT_TRUE(front->viewer()->verdict());
    EXPECT_FALSE(front->viewer()->verdict()->as_recorded);
    front->stop_watching(*w);
    EXPECT_TRUE(says(title_texts(*front, *w), "did not play out as recorded"));

    // A new record, kept invulnerable for a while, takes the word away with the old replay.
    const std::uint64_t s0 = w->step_number();
    auto at_step = [&](std::uint64_t d, const char* rest) {
        return std::to_string(s0 + d) + " key " + rest + "\n";
    };
    play(at_step(5, "start down") + at_step(6, "start up") + at_step(8, "c down") +
             at_step(9, "c up") + at_step(400, "c down") + at_step(401, "c up"),
         s0 + 1500);
    const auto texts = title_texts(*front, *w);
    EXPECT_FALSE(says(texts, "did not play out as recorded"));
    EXPECT_FALSE(says(texts, "99 s"));
    EXPECT_TRUE(says(texts, "Watch the record run"));
}

TEST_F(front_play, without_a_data_folder_the_runs_are_not_kept_and_play_goes_on) {
    // The game as it starts with no data folder: its settings in memory, its runs nowhere,
    // one line said for both.
    std::ostringstream warned;
    auto notice = std::make_shared<no_folder_notice>("no per-user folder (no home)",
                                                     "settings, replays or history", warned);
    memory_settings memory(notice);
    w.reset();
    front.emplace(std::nullopt, notice, "test", "att_basic_wall_spam", memory, seeds, sound);
    w.emplace(services{sound, front->storage(), front->seeds()},
              launch_field_builder(attack_by_name("att_basic_wall_spam")->number));
    w->start();
    front->world_began(*w);

    ::testing::internal::CaptureStderr();
    play("2 key start down\n3 key start up\n300 key start down\n301 key start up\n", 700);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string said = warned.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("settings, replays or history: no per-user folder (no home)"),
              std::string::npos)
        << said;
    EXPECT_GT(memory.read(settings_section, hiscore_key).value_or(0), 0) << "the record in memory";
    EXPECT_GT(w->step_number(), 600u) << "the two runs were played";
    // Nothing falls back to the working folder either.
    EXPECT_FALSE(fs::exists(replays_folder));
    EXPECT_FALSE(fs::exists(history_file_name));

    // No record run to watch; the Stats page says why it has nothing to show.
    EXPECT_FALSE(press(SDLK_w));
    EXPECT_TRUE(press(SDLK_s));
    frame f;
    front->draw(*w, f, true);
    const bool says_why = std::any_of(f.overlay.begin(), f.overlay.end(), [](const auto& it) {
        const auto* t = std::get_if<overlay_text>(&it);
        return t && t->text.find("no data folder") != std::string::npos;
    });
    EXPECT_TRUE(says_why);
    menu_moves click;
    click.release = true;
    front->answer_stats(click);
    EXPECT_FALSE(front->holding_world());
}

} // namespace
} // namespace gyre
