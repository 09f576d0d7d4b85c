#include "session/demo.h"
#include "core/cued_step.h"
#include "director/play_button.h"
#include "playfield/camera.h"
#include "settings/keys.h"
#include <algorithm>

namespace gyre {

demo_field::demo_field(const demo_start& s, sound_port* to)
    : out(to), cues(&out), storage(nothing), seeds(s.seed),
      w(services{cues, storage, seeds}, s.launch) {
    storage.write(settings_section, hiscore_key, demo_record);
    storage.write(settings_section, sound_key, s.sound);
    w.start();
}

void demo_field::step(const input_frame& in) {
    cued_step(w, cues, in);
    const bool running = w.run().on();
    if (!run_from && running) run_from = w.step_number();
    if (run_from && !hit_at && !running) hit_at = w.step_number();
}

input_frame demo_field::clicking() const {
    // A player's click: the button held over the play button in the first step and let go
    // over it in the second.
    input_frame in;
    const std::uint64_t n = w.step_number();
    if (n >= 2) return in;
    if (const play_button* button = w.first<play_button>()) in.pointer = button->pos();
    in.button = n == 0;
    in.released = n == 1;
    return in;
}

bool demo_field::over() const {
    const std::uint64_t n = w.step_number();
    if (w.quit_requested()) return true;
    if (!run_from) return n >= demo_start_steps;
    if (hit_at) return n >= hit_at + demo_steps_after_hit;
    return n >= run_from + demo_run_steps;
}

bool demo_lead::may_step_on() const {
    return !field_.over() && frames_.size() < wanted_ + demo_lead_steps;
}

void demo_lead::step_copy() {
    const input_frame in = pilot_.next(field_.w, field_.clicking());
    field_.step(in);
#if GYRE_THREADS
    const std::lock_guard<std::mutex> hold(lock_);
#endif
    frames_.push_back(in);
}

#if GYRE_THREADS

demo_lead::demo_lead(const demo_start& s)
    : field_(s, nullptr), pilot_(field_.storage),
      thread_([this](std::stop_token stop) { run(stop); }) {}

demo_lead::~demo_lead() {
    thread_.request_stop();
    changed_.notify_all();
}

void demo_lead::stop() {
    thread_.request_stop();
}

void demo_lead::run(std::stop_token stop) {
    while (!stop.stop_requested() && !field_.over()) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            // Far enough ahead: wait until the demo shown comes nearer, or the end.
            if (!changed_.wait(hold, stop,
                               [&] { return frames_.size() < wanted_ + demo_lead_steps; }))
                break;
        }
        step_copy();
        changed_.notify_all();
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }
    changed_.notify_all();
}

input_frame demo_lead::frame(std::uint64_t n) {
    std::unique_lock<std::mutex> hold(lock_);
    if (n > wanted_) {
        wanted_ = n;
        changed_.notify_all();
    }
    changed_.wait(hold, [&] { return frames_.size() >= n || done_; });
    return frames_.size() >= n ? frames_[n - 1] : input_frame{};
}

bool demo_lead::done() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return done_;
}

void demo_lead::work_ahead(const std::function<bool()>&) {}

bool demo_lead::ready(std::uint64_t) {
    return true;
}

#else

demo_lead::demo_lead(const demo_start& s)
    : field_(s, nullptr), pilot_(field_.storage), steering_(s.steering) {
    if (steering_) steering_->begin(s);
}

bool demo_lead::ready(std::uint64_t n) {
    if (!steering_ || done_) return true;
    auto came = steering_->arrived(steered_over_);
    frames_.insert(frames_.end(), came.begin(), came.end());
    return frames_.size() >= n || steered_over_;
}

demo_lead::~demo_lead() = default;

void demo_lead::stop() {
    done_ = true;
}

input_frame demo_lead::frame(std::uint64_t n) {
    wanted_ = std::max(wanted_, n);
    // Not as far as the demo shown yet: the rest now, as the thread would have been made to.
    // A copy run elsewhere has said what it has (see ready).
    while (!steering_ && !done_ && frames_.size() < n && !field_.over()) step_copy();
    return frames_.size() >= n ? frames_[n - 1] : input_frame{};
}

bool demo_lead::done() const {
    return done_ || (steering_ ? steered_over_ : field_.over());
}

void demo_lead::work_ahead(const std::function<bool()>& time_left) {
    if (steering_) return;
    while (!done_ && may_step_on() && time_left()) step_copy();
}

#endif

demo_run::demo_run(const demo_start& s)
    : seed_(s.seed), field_(s, s.out), lead_(std::make_unique<demo_lead>(s)) {}

void demo_run::step() {
    const std::uint64_t n = field_.w.step_number() + 1;
    if (lead_ && !lead_->ready(n)) return;
    // The copy stepped with the same input from the same launch and seed: its world was
    // this one, so what the autopilot chose for it is right for this one.
    field_.step(lead_ ? lead_->frame(n) : input_frame{});
}

std::unique_ptr<demo_lead> demo_run::let_go() {
    if (lead_) lead_->stop();
    return std::move(lead_);
}

} // namespace gyre
