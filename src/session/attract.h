#pragma once
// The attract mode: a title left alone for twenty seconds plays a demo run over itself, and
// the first key, click or pad button ends it and gives the title back as it stood. The
// input that ends a demo is the demo's: while it stays held, the title never sees it.
#include "core/ports.h"
#include "core/random.h"
#include "core/tick_input.h"
#include "session/demo.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace gyre {

class world;

/// Ticks of an idle title before a demo starts: twenty seconds.
inline constexpr std::uint64_t attract_idle_ticks = 20 * steps_per_second;
/// Ticks before that in which the demo's steered copy starts, so it is ahead from the first:
/// long enough, where it runs elsewhere without threads, for all of it to be there.
inline constexpr std::uint64_t demo_head_start = (have_threads ? 2 : 15) * steps_per_second;

/// What demos are made with; all must outlive the attract mode.
struct attract_services {
    std::function<void(world&)> launch; ///< how a demo's field is built
    seed_port& seeds;                   ///< where the demos' seeds come from
    sound_port* out = nullptr;          ///< where the demos' cues play; nowhere when null
    std::optional<int> only_attack = std::nullopt; ///< the practice mode `launch` builds, if any
    /// Where, without threads, the demos' steered copies run; null: in the frames' spare time.
    demo_steering* steering = nullptr;
};

/// Whether a tick's input is a player's: a key, a pad button or the stick, the mouse's
/// button or its pointer moving, or the window's focus changing. `before` is the pointer of
/// the tick before, if any.
bool any_input(const tick_input& in, const std::optional<vec2>& before);

/// Whether a tick's input ends a demo: a key, a click, a pad button or the stick pushed.
bool wakes_from_demo(const tick_input& in);

/// Counts idle ticks on the title and runs the demos.
class attract_mode {
  public:
    /// Draws the demos' seeds from `s.seeds`.
    explicit attract_mode(attract_services s);

    /// Whether a demo shows.
    bool showing() const { return showing_; }
    /// The demo that shows, if any.
    demo_run* demo() { return showing_ ? demo_.get() : nullptr; }
    /// The demo that shows, if any, to look at.
    const demo_run* demo() const { return showing_ ? demo_.get() : nullptr; }
    /// Demos started so far.
    std::uint64_t demos_started() const { return started_; }
    /// Idle ticks counted on the title so far.
    std::uint64_t idle() const { return idle_; }

    /// Ends the demo at the player's input, keeping what is held in it from the title until
    /// it is let go.
    void wake(const tick_input& in);
    /// Ends the demo of its own accord; the idle count starts again.
    void finish();
    /// The input with what ended the demo taken out, while it stays held.
    const tick_input& filter(const tick_input& in);
    /// Counts a tick of the game: idle on the title or not. A full count starts a demo,
    /// shown from the next tick, with `game`'s sound choice.
    void count(const tick_input& in, bool on_title, const world& game);
    /// Lets the coming or showing demo's steered copy step ahead while `time_left` says
    /// there is time: the frames' spare time, where there are no threads to do it.
    void work_ahead(const std::function<bool()>& time_left) {
        if (demo_) demo_->work_ahead(time_left);
    }

  private:
    void drop_demo();

    std::function<void(world&)> launch_;
    sound_port* out_;
    std::optional<int> only_attack_;
    demo_steering* steering_;
    random_engine seeds_;
    std::unique_ptr<demo_run> demo_;                  // made a little before it shows
    std::vector<std::unique_ptr<demo_lead>> leaving_; // copies of demos gone, finishing a step
    bool showing_ = false;
    std::uint64_t started_ = 0;
    std::uint64_t idle_ = 0;
    std::optional<vec2> pointer_; // the pointer of the tick before
    // What ended the demo and is still held.
    std::vector<key_code> keys_;
    std::uint32_t pads_ = 0;
    bool stick_ = false;
    bool button_ = false;
    bool just_woken_ = false; // the next tick filtered is the one that ended the demo
    tick_input filtered_;
};

} // namespace gyre
