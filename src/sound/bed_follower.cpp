// The live bed's lock to the steps: catching drift by speed, jumps by crossfades, stalls by
// stopping.
#include "sound/bed_follower.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// A lag of one step, held for a second, moves the speed by this much before the clamp: the
// drift of a display a thousandth off 60 Hz is taken up within a few seconds.
constexpr double correction_per_sample = 1.0 / (synth_sample_rate * 1.0);
// The lag is measured once a buffer and wobbles by most of a step with the phase of the steps
// against the buffers; averaging over about twenty buffers leaves the drift.
constexpr double lag_smoothing = 0.05;
// The largest handful of steps is forgotten by half in about two seconds of buffers.
constexpr double burst_decay = 0.992;
// However bursty the steps, a stall is noticed within a dozen steps.
constexpr double most_burst = 8.0;

} // namespace

bed_follower::bed_follower(const music_bed& bed, int device_rate)
    : bed_(bed), base_speed_(static_cast<double>(synth_sample_rate) / std::max(device_rate, 1)) {
    bed_.set_section(music_section::silent);
}

void bed_follower::push(const music_frame& f) {
    if (count_ == pending_.size()) {
        // The audio thread has not run for a second: the oldest frames are long past anyway.
        first_ = (first_ + 1) % pending_.size();
        --count_;
    }
    pending_[(first_ + count_) % pending_.size()] = f;
    ++count_;
    newest_ = f;
    ++arrived_;
}

void bed_follower::pause(bool paused) {
    paused_ = paused;
    if (paused && !stalled_) {
        stalled_ = true;
        stalled_at_ = newest_.step;
        bed_.fade(false);
    }
}

void bed_follower::apply(const music_frame& f) {
    bed_.set_section(f.section);
    // Where the loop should be now: the frame's place, plus however far past the frame's
    // start the head already is. Only a real jump (a restart) is more than half a step off.
    const double n = static_cast<double>(bed_loop_frames);
    const double want =
        f.phrase_step() * static_cast<double>(step_frames) + (head_ - start_of(f.step));
    const double off = std::remainder(bed_.position() - want, n);
    if (std::abs(off) > 0.5 * static_cast<double>(step_frames)) bed_.seek(want);
}

void bed_follower::apply_pending_up_to(double head) {
    while (count_ > 0 && start_of(pending_[first_].step) <= head) {
        apply(pending_[first_]);
        first_ = (first_ + 1) % pending_.size();
        --count_;
    }
}

void bed_follower::restart_at_newest() {
    // Everything before the newest frame is history: take its sections in order, so the last
    // one holds, and start from the newest step's place.
    head_ = target();
    while (count_ > 1) {
        bed_.set_section(pending_[first_].section);
        first_ = (first_ + 1) % pending_.size();
        --count_;
    }
    smoothed_lag_ = 0;
}

void bed_follower::render(float* out, std::size_t n) {
    if (stalled_ && !paused_ && newest_.step > stalled_at_) {
        // Steps again after a stall, a pause or the launch: the bed comes back in where the
        // newest step is, rising from silence rather than crossfading from a held note.
        restart_at_newest();
        const music_frame f = pending_[first_];
        first_ = (first_ + 1) % pending_.size();
        --count_;
        bed_.set_section(f.section);
        bed_.jump(f.phrase_step() * static_cast<double>(step_frames));
        bed_.fade(true);
        stalled_ = false;
    }
    // Steps come one or two to a buffer from a display that keeps up; one slower than the
    // steps hands them over several at once, and the margins widen by the largest handful
    // seen before this one, instead of stalling and jumping at every frame. A single burst
    // after a hitch finds them narrow and is jumped to; steps that stop come in no handfuls,
    // and widen nothing.
    const double spread = std::max(0.0, burst_ - 2.0) * static_cast<double>(step_frames);
    burst_ = std::min(std::max(static_cast<double>(arrived_), burst_ * burst_decay), most_burst);
    arrived_ = 0;
    double speed = base_speed_;
    if (!stalled_) {
        const double lag = target() - head_;
        if (lag > most_behind + spread) {
            // A burst of steps after a hitch: jump to where they are, crossfading.
            restart_at_newest();
            apply_pending_up_to(head_);
        } else {
            smoothed_lag_ += lag_smoothing * (lag - smoothed_lag_);
            const double correction = std::clamp(smoothed_lag_ * correction_per_sample,
                                                 -most_correction, most_correction);
            speed = base_speed_ * (1.0 + correction);
        }
    }
    // A buffer longer than the margin would stall on its own: it may always run a step past.
    const double allowance =
        std::max(most_ahead, static_cast<double>(n) * base_speed_ + step_frames) + spread;
    for (std::size_t i = 0; i < n; ++i) {
        if (stalled_ && bed_.faded_out()) {
            out[i] = 0.0f;
            continue;
        }
        apply_pending_up_to(head_);
        if (!stalled_ && head_ > start_of(newest_.step) + step_frames + allowance) {
            // No step has come for a while: the game has stopped, so the bed stops too.
            stalled_ = true;
            stalled_at_ = newest_.step;
            bed_.fade(false);
        }
        out[i] = bed_.tick(speed);
        head_ += speed;
    }
}

} // namespace gyre
