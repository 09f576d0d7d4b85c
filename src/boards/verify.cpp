/*
 * Judges a submitted replay in two stages and answers with the first check that fails. The size,
 * rules, seed, start and mode are tested from the file alone, before a step is simulated. Then the
 * replay runs headless while a run_watch notes C mode, the clock and the first run to end. Those
 * findings are held against the step range and score the replay claims, and what is reported on
 * acceptance comes from the re-play.
 */
#include "boards/verify.h"
#include "core/world.h"
#include "headless/replay_run.h"
#include "playfield/camera.h"
#include "replay/replay.h"
#include "replay/run_tracker.h"

namespace gyre::boards {

std::string_view reason_code(verdict_reason r) {
    switch (r) {
    case verdict_reason::accepted:
        return "accepted";
    case verdict_reason::too_large:
        return "too_large";
    case verdict_reason::unreadable:
        return "unreadable_replay";
    case verdict_reason::wrong_rules:
        return "wrong_rules";
    case verdict_reason::wrong_seed:
        return "wrong_seed";
    case verdict_reason::not_from_start:
        return "not_from_start";
    case verdict_reason::practice_mode:
        return "practice_mode";
    case verdict_reason::invulnerable:
        return "invulnerable";
    case verdict_reason::not_one_run:
        return "not_one_run";
    case verdict_reason::no_run:
        return "no_run";
    case verdict_reason::wrong_end:
        return "wrong_end";
    case verdict_reason::score_mismatch:
        return "score_mismatch";
    case verdict_reason::other_pack:
        return "other_pack";
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can warn when a new reason has no word here.
    return "unreadable_replay";
}

namespace {

// Starts from a fresh verification, so a refusal carries no score, phase or hit, even when the
// re-play had already found them.
verification refused(verdict_reason r, std::string message) {
    verification v;
    v.reason = r;
    v.message = std::move(message);
    return v;
}

std::string seconds_text(int n) {
    return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

// Sees every step of the re-play: C mode in any step refuses the run at once, and the runs
// that end are counted, so a replay holds one run alone.
class run_watch final : public step_observer {
  public:
    // Keeps a reference, not a copy: the replay must outlive the watch.
    explicit run_watch(const replay& r) : r_(r) {}

    void world_began(world& w) override { runs_.world_began(w); }

    // Answers false once later steps cannot change the verdict: on C mode, on an earlier run's
    // end, or on the end of the run to be judged.
    bool after_step(world& w, const recording_sound&) override {
        const camera* cam = w.first<camera>();
        // Tested before the tracker sees the step, so C mode wins over a hit in the same step.
        if (cam && cam->keys.cheatmode != 0) {
            invulnerable_at_ = w.step_number();
            return false;
        }
        seconds_ = cam ? cam->seconds : 0;
        if (auto ended = runs_.after_step(w)) {
            // An end before the claimed start belongs to another run. With run_first 500, an end
            // at step 420 sets earlier_, while one at 500 or later is kept for verify_run to
            // judge.
            if (ended->last_step < r_.run_first) {
                earlier_ = true;
                return false;
            }
            if (!ended_) ended_ = *ended;
        }
        return !ended_;
    }

    const replay& r_;
    run_tracker runs_;
    // 0 means C mode was never seen.
    std::uint64_t invulnerable_at_ = 0;
    bool earlier_ = false;
    int seconds_ = 0; ///< the clock's whole seconds after the latest step
    std::optional<run_facts> ended_;
};

} // namespace

verification verify_run(std::string_view replay_file, const run_terms& terms,
                        const run_limits& limits) {
    // Comes before parsing, which copies the whole file into a string.
    if (replay_file.size() > limits.replay_bytes)
        return refused(verdict_reason::too_large, "the replay is larger than " +
                                                      std::to_string(limits.replay_bytes) +
                                                      " bytes");
    auto parsed = parse_replay(std::string(replay_file));
    if (!parsed) return refused(verdict_reason::unreadable, parsed.error());
    const replay& r = *parsed;
    // run_last becomes the number of steps to simulate, so this bounds the cost of the re-play.
    // Under the default limits a replay ending at step 432000 passes and one ending at 432001 is
    // refused.
    if (r.run_last > limits.run_steps)
        return refused(verdict_reason::too_large,
                       "the replay runs to step " + std::to_string(r.run_last) +
                           ", more than the " + std::to_string(limits.run_steps) +
                           " steps a run may last");
    if (!r.rules)
        return refused(verdict_reason::wrong_rules, "the replay does not name its rules version");
    if (*r.rules != terms.rules)
        return refused(verdict_reason::wrong_rules,
                       "the replay was played under rules version " + std::to_string(*r.rules) +
                           ", but this board plays version " + std::to_string(terms.rules));
    if (r.seed != terms.seed)
        return refused(verdict_reason::wrong_seed, "the replay's world began from seed " +
                                                       std::to_string(r.seed) +
                                                       ", not from the ticket's");
    if (r.steps_before != 0 || r.first_id != 1)
        return refused(verdict_reason::not_from_start,
                       "the replay's world did not begin at the game's launch");
    if (r.pack_id)
        return refused(verdict_reason::other_pack,
                       "the replay was played in the pack " + *r.pack_id +
                           "; the boards keep runs of the built-in game");
    if (r.only_attack)
        return refused(verdict_reason::practice_mode,
                       "the replay was played in practice mode (" + *r.only_attack + ")");

    // The watch refers to r and the options point to the watch; all three live in this frame until
    // the re-play returns.
    run_watch watch(r);
    replay_run_options o;
    o.observer = &watch;
    // Every step to the recorded end, past any departure from the recording, so the run is
    // judged by what it re-plays to there.
    o.steps = r.run_last;
    const replay_run_result ran = run_replay_headless(r, o);
    // Both early stops leave ended_ empty, so they must be tested before the code below takes an
    // empty ended_ to mean that no hit came.
    if (watch.invulnerable_at_ != 0)
        return refused(verdict_reason::invulnerable,
                       "invulnerability was on at step " + std::to_string(watch.invulnerable_at_));
    if (watch.earlier_)
        return refused(verdict_reason::not_one_run,
                       "another run ended before the one the replay claims");

    verification v;
    v.stepped = ran.steps_run;
    if (watch.ended_) {
        const run_facts& f = *watch.ended_;
        // The watch lets through a run that began early but ended late enough. If the replay
        // claims steps 500 to 2000, a run from 480 to 2000 is refused here, and one from 500 to
        // 1900 just below.
        if (f.first_step != r.run_first)
            return refused(verdict_reason::no_run,
                           "the run began at step " + std::to_string(f.first_step) +
                               ", not at its recorded step " + std::to_string(r.run_first));
        if (f.last_step != r.run_last)
            return refused(verdict_reason::wrong_end,
                           "the run ended in a hit at step " + std::to_string(f.last_step) +
                               ", not at its recorded step " + std::to_string(r.run_last));
        v.score = f.score;
        v.phase = f.phase;
        v.steps = f.steps();
        v.hit = true;
    } else {
        // No hit by the recorded end: the run stands as it was there, if it was under way.
        const bool under_way = watch.runs_.running() && ran.steps_run == r.run_last;
        // The test of running() comes first, so current() is asked only about a run under way.
        if (!under_way || watch.runs_.current().first_step != r.run_first)
            return refused(verdict_reason::no_run,
                           "no run was under way from step " + std::to_string(r.run_first) +
                               " to its recorded end at step " + std::to_string(r.run_last));
        // No finished run_facts exist without a hit, so the score is the clock after the last
        // step.
        v.score = watch.seconds_;
        v.phase = watch.runs_.current().phase;
        // Cannot wrap below zero: the run under way began at run_first, no later than run_last.
        // Steps 500 to 2000 give 1500.
        v.steps = r.run_last - r.run_first;
        v.hit = false;
    }
    if (v.score != r.score)
        return refused(verdict_reason::score_mismatch,
                       "the run re-plays to " + seconds_text(v.score) + ", but the replay claims " +
                           seconds_text(r.score));
    // A verification begins as unreadable, so acceptance has to be set, and only here.
    v.reason = verdict_reason::accepted;
    v.message = "re-played to " + seconds_text(v.score);
    return v;
}

} // namespace gyre::boards
