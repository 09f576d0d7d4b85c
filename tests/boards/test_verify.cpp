// Verification: a real board run is accepted with the score it re-plays to, and every forged
// or broken replay is refused with its reason.
#include "boards/kit/board_run.h"
#include "boards/verify.h"
#include "core/rules.h"
#include "replay/replay.h"
#include <gtest/gtest.h>

namespace gyre::boards {
namespace {

// Drives verify_run with replay texts made from recorded runs and checks both the verdict and what
// comes with it. A text is recorded by the kit, parsed into a replay, altered in its fields or
// events, written back with replay_text and then verified against a ticket of this seed and
// rules_version. Most cases start from one shared recording; those that need a longer steered run
// or another setting record their own. The seed must be the same in recording and ticket, or a
// case would fail for its seed instead of its own fault.
constexpr std::uint64_t seed = 9001;

// Recorded on the first call and kept for the whole process, so later callers get the same text
// without another run; they must work on a copy.
const std::string& real_run() {
    static const std::string text = kit::record_board_run({seed});
    return text;
}

// A text that fails to parse marks the test failed but does not stop it: the caller goes on with
// an empty replay.
replay parsed(const std::string& text) {
    auto r = parse_replay(text);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : replay{};
}

// The real run, changed by f and written again.
template <class F> std::string changed(F f) {
    // Parsed afresh each time, so one case's change never leaks into the next.
    replay r = parsed(real_run());
    f(r);
    return replay_text(r);
}

TEST(verification, a_real_board_run_is_accepted_with_what_it_replays_to) {
    ASSERT_FALSE(real_run().empty());
    const replay r = parsed(real_run());
    const verification v = verify_run(real_run(), {seed, rules_version}, {});
    ASSERT_TRUE(v.accepted()) << v.message;
    EXPECT_EQ(v.score, r.score);
    EXPECT_TRUE(v.hit);
    EXPECT_EQ(v.steps, r.run_last - r.run_first);
    // stepped counts from the start of the world, steps only from the start of the run: with
    // run_first 100 and run_last 400, stepped is 400 and steps 300.
    EXPECT_EQ(v.stepped, r.run_last);
    EXPECT_GE(v.phase, 1);
}

TEST(verification, a_run_stopped_before_its_hit_stands_with_the_score_it_had_there) {
    // Cut where the player quit, ten seconds in: only the score of that moment is accepted.
    const replay full = parsed(kit::record_board_run({seed, 1500}));
    // Leaves over 100 steps between the cut at 600 and the recorded end, so the cut falls well
    // before the hit.
    ASSERT_GT(full.run_last, full.run_first + 700);
    int accepted = 0;
    // The score at the cut is not written down here; seven neighbouring claims are tried, and
    // exactly one must match the re-play.
    for (int claim = 7; claim <= 13; ++claim) {
        replay cut = full;
        cut.run_last = cut.run_first + 600;
        // An event on the last step itself is kept.
        std::erase_if(cut.events, [&](const replay_event& e) { return e.step > cut.run_last; });
        cut.score = claim;
        const verification v = verify_run(replay_text(cut), {seed, rules_version}, {});
        if (!v.accepted()) {
            EXPECT_EQ(v.reason, verdict_reason::score_mismatch) << v.message;
            continue;
        }
        ++accepted;
        EXPECT_FALSE(v.hit);
        EXPECT_EQ(v.steps, 600u);
    }
    EXPECT_EQ(accepted, 1);
}

TEST(verification, forged_and_broken_replays_are_refused_with_their_reason) {
    struct row {
        const char* what;
        std::string file;
        verdict_reason reason;
        std::string words; // a part of the message
    };
    const std::string run = real_run();
    const replay r = parsed(run);
    // The length is given because the bytes hold a zero; without it the string would end after
    // seven bytes.
    const std::string junk("\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe\x00\x13", 12);
    // Each row breaks one thing, so the reason can be pinned to it. The long run ends at step
    // 432001, one past two hours at 60 steps a second.
    const row rows[] = {
        {"a changed score", changed([](replay& x) { x.score += 5; }),
         verdict_reason::score_mismatch, "but the replay claims"},
        {"a changed input",
         [] {
             // The steered run with its steering dropped after a few seconds: the idle marker is
             // hit long before the recorded end.
             replay x = parsed(kit::record_board_run({seed, 1500}));
             std::erase_if(x.events, [](const replay_event& e) { return e.step > 300; });
             // Releases both keys at 301, after the last kept event, so that neither stays held
             // for the rest of the run.
             for (key k : {key::left, key::right})
                 x.events.push_back({replay_event::type::key_up, 301, k, {}, 0});
             return replay_text(x);
         }(),
         verdict_reason::wrong_end, "not at its recorded step"},
        {"another seed", changed([](replay& x) { x.seed += 1; }), verdict_reason::wrong_seed,
         "not from the ticket's"},
        {"invulnerability", kit::record_board_run({seed, 0, true}), verdict_reason::invulnerable,
         "invulnerability was on at step"},
        {"a truncated file", run.substr(0, run.size() / 2), verdict_reason::unreadable, "replay"},
        {"binary junk", junk, verdict_reason::unreadable, "not a replay"},
        {"a wrong rules version", changed([](replay& x) { x.rules = rules_version + 1; }),
         verdict_reason::wrong_rules, "rules version"},
        {"no rules version", changed([](replay& x) { x.rules.reset(); }),
         verdict_reason::wrong_rules, "does not name its rules"},
        {"practice mode", changed([](replay& x) { x.only_attack = "att_flower_6"; }),
         verdict_reason::practice_mode, "practice mode"},
        {"a pack's run", changed([](replay& x) {
             x.pack_id = "training";
             x.pack_hash = "0123456789abcdef";
         }),
         verdict_reason::other_pack, "played in the pack training"},
        {"a world numbered as after a restart", changed([](replay& x) { x.first_id = 40; }),
         verdict_reason::not_from_start, "did not begin"},
        {"a run that began elsewhere", changed([](replay& x) { x.run_first += 1; }),
         verdict_reason::no_run, "not at its recorded step"},
        {"a run longer than two hours",
         changed([](replay& x) { x.run_last = 2ull * 60 * 60 * 60 + 1; }),
         verdict_reason::too_large, "steps a run may last"},
        {"a file larger than a mebibyte", run + std::string(1 << 20, '#'),
         verdict_reason::too_large, "larger than"},
    };
    for (const row& x : rows) {
        SCOPED_TRACE(x.what);
        // An empty text would be refused too, but for a reason that says nothing about the row.
        ASSERT_FALSE(x.file.empty());
        const verification v = verify_run(x.file, {seed, rules_version}, {});
        EXPECT_EQ(v.reason, x.reason) << v.message;
        EXPECT_NE(v.message.find(x.words), std::string::npos) << v.message;
    }
    (void)r;
}

TEST(verification, a_replay_holding_an_earlier_run_is_not_one_run) {
    // Two runs in one world: the first hit at once, the second claimed.
    const replay first = parsed(real_run());
    replay both = first;
    // If the first run ended at step 1000, the button goes down at 1060 and up at 1061, where the
    // claimed run begins, and that run ends at 6060.
    const std::uint64_t again = first.run_last + 60;
    const auto more =
        parse_replay_events(std::to_string(again) + " button down\n" + std::to_string(again + 1) +
                                " pointer 2000 2975\n" + std::to_string(again + 1) + " button up\n",
                            "more");
    ASSERT_TRUE(more);
    for (const replay_event& e : *more) both.events.push_back(e);
    both.run_first = again + 1;
    both.run_last = again + 5000;
    const verification v = verify_run(replay_text(both), {seed, rules_version}, {});
    EXPECT_EQ(v.reason, verdict_reason::not_one_run) << v.message;
}

} // namespace
} // namespace gyre::boards
