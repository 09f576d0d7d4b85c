// A recorded play, replayed, is the same play: the same trace step for step, entities and all,
// through restarts, drags, C mode and the runs before the one that ended.
#include "core/rules.h"
#include "core/world.h"
#include "director/launch_field.h"
#include "headless/replay_run.h"
#include "headless/trace.h"
#include "playfield/camera.h"
#include "replay/play_recorder.h"
#include "replay/replay_check.h"
#include "settings/keys.h"
#include "support/fixture.h"
#include "support/recorded_play.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

using testing::recorded_play;

// Runs a replay's file text headless; the trace lines and the verdict.
struct replayed {
    std::vector<std::string> trace;
    replay_verdict verdict;
};
replayed replay_headless(const std::string& text) {
    replayed out;
    auto r = parse_replay(text);
    EXPECT_TRUE(r) << r.error();
    if (!r) return out;
    std::ostringstream trace;
    replay_run_options o;
    o.trace = &trace;
    o.trace_entities = true;
    const replay_run_result ran = run_replay_headless(*r, o);
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) out.trace.push_back(line);
    EXPECT_TRUE(ran.verdict);
    if (ran.verdict) out.verdict = *ran.verdict;
    return out;
}

// The play's trace lines from step `first` to `last`.
std::vector<std::string> lines(const recorded_play& p, std::uint64_t first, std::uint64_t last) {
    return {p.trace.begin() + static_cast<std::ptrdiff_t>(first - 1),
            p.trace.begin() + static_cast<std::ptrdiff_t>(last)};
}

TEST(recording, a_replay_after_a_restart_gives_the_trace_of_the_play_step_for_step) {
    recorded_play p{"att_basic_wall_spam"};
    // A first game invulnerable and dragged about, left by R; then a second game steered by
    // the keys and the mouse, whose first run ends and whose second is the one replayed.
    const std::string script = "2 key start down\n3 key start up\n"
                               "3 key c down\n4 key c up\n"
                               "60 pointer 2600 3000\n61 button down\n"
                               "90 pointer 1800 2000.5\n130 button up\n"
                               "300 key r down\n303 key r up\n"
                               "306 key start down\n307 key start up\n"
                               "380 key left down\n430 key left up\n"
                               "440 pointer 1000 1000\n441 button down\n"
                               "470 pointer -3.25 1e-7\n520 button up\n";
    p.play(script, 1, 20000, [](std::uint64_t s, input_frame& in) {
        // A key that comes back held without a press, as after a window's focus returns.
        if (s >= 530 && s < 560) in.held |= input_frame::bit(key::right);
        // C held without a press toggles nothing; a replay that pressed it would.
        if (s >= 540 && s < 545) in.held |= input_frame::bit(key::c);
        // A click quicker than a step on the field, away from every button.
        if (s == 600) {
            in.released = true;
            in.pointer = {123.5, 456.25};
        }
    });
    ASSERT_EQ(p.runs.size(), 1u) << "the second game's first run never ended";
    // Another run in the same world, started a while after the first one's end, by a new
    // script: the button the first one held when its run ended goes up without a release.
    const std::uint64_t now = p.w.step_number();
    p.play(std::to_string(now + 40) + " key start down\n" + std::to_string(now + 41) +
               " key start up\n",
           2, now + 20000, [](std::uint64_t, input_frame&) {});
    ASSERT_EQ(p.runs.size(), 2u) << "the second run never ended";

    for (const ended_run& run : p.runs) {
        SCOPED_TRACE("the run from step " + std::to_string(run.facts.first_step));
        EXPECT_EQ(run.recording.steps_before, 302u) << "the world begun by the last R";
        EXPECT_EQ(run.recording.seed, run.seed);
        EXPECT_EQ(run.recording.rules, rules_version) << "a recording names the rules it was under";
        const replayed back = replay_headless(replay_text(run.recording));
        EXPECT_TRUE(back.verdict.as_recorded) << verdict_text(back.verdict, run.recording);
        const auto want = lines(p, 303, run.facts.last_step);
        ASSERT_EQ(back.trace.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(back.trace[i], want[i]) << "step " << 303 + i << " differs";
    }
    EXPECT_EQ(p.runs[0].facts.first_step, 306u);
    EXPECT_EQ(p.runs[1].facts.first_step, now + 40);
}

TEST(recording, an_edited_replay_says_how_it_differs_from_its_recording) {
    recorded_play p{"att_basic_wall_spam"};
    p.play("2 key start down\n3 key start up\n", 1, 20000, [](std::uint64_t, input_frame&) {});
    ASSERT_EQ(p.runs.size(), 1u);
    const replay& r = p.runs[0].recording;
    const std::uint64_t hit = r.run_last;
    const int score = r.score;
    auto edited = [&](auto change) {
        replay copy = r;
        change(copy);
        return replay_headless(replay_text(copy)).verdict;
    };
    const auto seconds = [](int n) {
        return std::to_string(n) + (n == 1 ? " second" : " seconds");
    };

    const replay_verdict same = edited([](replay&) {});
    EXPECT_TRUE(same.as_recorded);
    EXPECT_EQ(verdict_text(same, r), "as recorded: " + seconds(score));

    replay higher = r;
    higher.score = score + 5;
    const replay_verdict boasted = edited([&](replay& c) { c.score = score + 5; });
    EXPECT_FALSE(boasted.as_recorded);
    EXPECT_EQ(verdict_text(boasted, higher), "not as recorded: the run ended at step " +
                                                 std::to_string(hit) + " with " + seconds(score) +
                                                 "; the recording says " + seconds(score + 5) +
                                                 " at step " + std::to_string(hit));

    replay shorter = r;
    shorter.run_last = hit - 1;
    const replay_verdict cut = edited([&](replay& c) { c.run_last = hit - 1; });
    EXPECT_FALSE(cut.as_recorded);
    EXPECT_FALSE(cut.ended);
    EXPECT_EQ(cut.end_step, hit - 1);

    // A start click moved later: a run that begins elsewhere is not the recorded one.
    const replay_verdict late = edited([](replay& c) {
        for (replay_event& e : c.events) e.step += 28;
    });
    EXPECT_FALSE(late.as_recorded);
}

std::uint64_t last_input_step(const replay& r) {
    return r.events.empty() ? 0 : r.events.back().step;
}

TEST(recording, a_replay_is_judged_within_what_it_holds_whatever_its_header_claims) {
    recorded_play p{"att_basic_wall_spam"};
    p.play("2 key start down\n3 key start up\n", 1, 20000, [](std::uint64_t, input_frame&) {});
    ASSERT_EQ(p.runs.size(), 1u);
    const replay& r = p.runs[0].recording;
    constexpr std::uint64_t huge = 999'999'999'999'999'999;
    struct row {
        const char* what;
        std::function<void(replay&)> edit;
        std::uint64_t judged_at; // the step it stops at
        run_outcome outcome;
        const char* says;
    };
    const std::uint64_t hit = r.run_last;
    const row rows[] = {
        {"a last step far past the hit", [&](replay& c) { c.run_last = huge; }, hit,
         run_outcome::ended, "the run ended at step "},
        // Invulnerable from its first steps: the run goes on until it passes its score.
        {"a run kept going by C",
         [&](replay& c) {
             c.run_last = huge;
             replay_event c_down, c_up;
             c_down.what = replay_event::type::key_down;
             c_up.what = replay_event::type::key_up;
             c_down.k = c_up.k = key::c;
             c_down.step = r.run_first + 3;
             c_up.step = r.run_first + 4;
             c.events.push_back(c_down);
             c.events.push_back(c_up);
             std::stable_sort(
                 c.events.begin(), c.events.end(),
                 [](const replay_event& a, const replay_event& b) { return a.step < b.step; });
         },
         r.run_first + 60 * static_cast<std::uint64_t>(r.score + 1), run_outcome::outlasted,
         "the run was still going at step "},
        // Its input is over long before the run it claims: past it, nothing can begin one.
        {"a first step long after the input",
         [&](replay& c) {
             c.run_first = huge - 1;
             c.run_last = huge;
         },
         last_input_step(r) + 1, run_outcome::unstartable, "no run can begin at step "},
        {"a start a little late",
         [&](replay& c) {
             for (replay_event& e : c.events) e.step += 28;
         },
         r.run_first, run_outcome::not_begun, "no run began at step "},
    };
    for (const row& w : rows) {
        SCOPED_TRACE(w.what);
        replay copy = r;
        w.edit(copy);
        const auto back = parse_replay(replay_text(copy));
        ASSERT_TRUE(back) << back.error();
        const replay_run_result ran = run_replay_headless(*back, {});
        ASSERT_TRUE(ran.verdict);
        EXPECT_FALSE(ran.verdict->as_recorded);
        EXPECT_EQ(ran.verdict->outcome, w.outcome);
        EXPECT_EQ(ran.steps_run, w.judged_at);
        EXPECT_NE(verdict_text(*ran.verdict, copy).find(w.says), std::string::npos)
            << verdict_text(*ran.verdict, copy);
    }
}

TEST(recording, the_world_reads_the_pointer_only_where_a_replay_keeps_it) {
    // The same play twice, the second time with the pointer thrown about in every step in
    // which a replay leaves it out: nothing in the world may tell the two apart.
    const std::string script = "2 key start down\n3 key start up\n3 key c down\n4 key c up\n"
                               "60 pointer 2600 3000\n61 button down\n90 pointer 1800 2000\n"
                               "130 button up\n200 key left down\n260 key left up\n"
                               "300 pointer 900 400\n300 key start down\n301 key start up\n"
                               "320 button down\n321 button up\n";
    recorded_play plain, thrown;
    plain.play(script, 99, 400, [](std::uint64_t, input_frame&) {});
    bool button_before = false;
    thrown.play(script, 99, 400, [&](std::uint64_t s, input_frame& in) {
        if (!pointer_reaches_world(in, button_before))
            in.pointer = {static_cast<double>(s * 37 % 5000), -static_cast<double>(s)};
        button_before = in.button;
    });
    ASSERT_EQ(plain.trace.size(), 400u);
    for (std::size_t i = 0; i < plain.trace.size(); ++i)
        ASSERT_EQ(plain.trace[i], thrown.trace[i]) << "step " << i + 1 << " differs";
}

} // namespace
} // namespace gyre
