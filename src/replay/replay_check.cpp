#include "replay/replay_check.h"
#include "core/world.h"
#include "playfield/camera.h"

namespace gyre {

void replay_check::depart(run_outcome how, std::uint64_t step, int score) {
    verdict_ = replay_verdict{false, false, step, score, how};
}

void replay_check::after_step(world& w) {
    if (verdict_) return;
    const auto ended = runs_.after_step(w);
    // Runs that ended before the recorded one began are the play before it.
    if (ended && ended->last_step >= r_.run_first) {
        verdict_ = replay_verdict{ended->first_step == r_.run_first &&
                                      ended->last_step == r_.run_last && ended->score == r_.score,
                                  true, ended->last_step, ended->score, run_outcome::ended};
        return;
    }
    const std::uint64_t n = w.step_number();
    const camera* cam = w.first<camera>();
    const int seconds = cam ? cam->seconds : 0;
    if (n < r_.run_first) {
        // A run begins only at a click or a key, an event of the recording: past its last one,
        // the recorded run can no longer begin where it says.
        if (n > last_input_) depart(run_outcome::unstartable, n, seconds);
        return;
    }
    // From its first step on, the recorded run is under way, begun there, and no longer
    // than its score says.
    if (!runs_.running()) {
        depart(n == r_.run_first ? run_outcome::not_begun : run_outcome::abandoned, n, seconds);
    } else if (runs_.current().first_step != r_.run_first) {
        depart(run_outcome::not_begun, n, seconds);
    } else if (seconds > r_.score) {
        depart(run_outcome::outlasted, n, seconds);
    } else if (n >= r_.run_last) {
        depart(run_outcome::unfinished, n, seconds);
    }
}

namespace {

std::string seconds_text(int n) {
    return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

} // namespace

std::string verdict_detail(const replay_verdict& v, const replay& r) {
    const std::string at = std::to_string(v.end_step), with = seconds_text(v.score);
    std::string out;
    switch (v.outcome) {
    case run_outcome::ended:
        out = "the run ended at step " + at + " with " + with;
        break;
    case run_outcome::unfinished:
        out = "the run was still going at step " + at + " with " + with +
              ", where the recording ends it";
        break;
    case run_outcome::not_begun:
        out = "no run began at step " + std::to_string(r.run_first) +
              ", where the recording begins it";
        break;
    case run_outcome::unstartable:
        out = "no run can begin at step " + std::to_string(r.run_first) +
              ", where the recording begins it: its input is over by step " + at;
        break;
    case run_outcome::abandoned:
        out = "the run was no longer under way at step " + at + ", with " + with;
        break;
    case run_outcome::outlasted:
        out = "the run was still going at step " + at + " with " + with;
        break;
    }
    return out + "; the recording says " + seconds_text(r.score) + " at step " +
           std::to_string(r.run_last);
}

std::string verdict_text(const replay_verdict& v, const replay& r) {
    if (v.as_recorded) return "as recorded: " + seconds_text(v.score);
    return "not as recorded: " + verdict_detail(v, r);
}

} // namespace gyre
