/*
 * Judges a replayed run once: from the first finished run whose end is not before the recorded
 * start, or from the recording's last step if no such run has ended by then. Each step passes
 * through the run tracker first, and the first verdict reached is kept. The text functions then
 * compare it with the replay they are given.
 */
#include "replay/replay_check.h"
#include "core/world.h"
#include "playfield/camera.h"

namespace gyre {

void replay_check::after_step(world& w) {
    if (verdict_) return;
    const auto ended = runs_.after_step(w);
    // Runs that ended before the recorded one began are the play before it.
    if (ended && ended->last_step >= r_.run_first) {
        // A run that ends early is judged at once: with run_last 1000, an end at step 900 gives
        // as_recorded false and ended true.
        verdict_ = replay_verdict{ended->first_step == r_.run_first &&
                                      ended->last_step == r_.run_last && ended->score == r_.score,
                                  true, ended->last_step, ended->score};
        return;
    }
    if (w.step_number() >= r_.run_last) {
        const camera* cam = w.first<camera>();
        verdict_ = replay_verdict{false, false, w.step_number(), cam ? cam->seconds : 0};
    }
}

namespace {

std::string seconds_text(int n) {
    return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

} // namespace

std::string verdict_detail(const replay_verdict& v, const replay& r) {
    std::string out;
    if (!v.ended)
        out = "the run was still going at step " + std::to_string(v.end_step) + " with " +
              seconds_text(v.score) + ", where the recording ends it";
    else
        out = "the run ended at step " + std::to_string(v.end_step) + " with " +
              seconds_text(v.score);
    return out + "; the recording says " + seconds_text(r.score) + " at step " +
           std::to_string(r.run_last);
}

std::string verdict_text(const replay_verdict& v, const replay& r) {
    if (v.as_recorded) return "as recorded: " + seconds_text(v.score);
    return "not as recorded: " + verdict_detail(v, r);
}

} // namespace gyre
