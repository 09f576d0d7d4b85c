#pragma once
// The live bed, locked to the steps the game has run. The game steps on the display's clock
// and the sound card plays on its own, so the two drift apart, and steps stall and catch up:
// the follower plays the bed where the newest step says it should be, a hair fast or slow to
// stay there, and stops when the steps stop.
#include "sound/mix.h"
#include <array>
#include <cstddef>

namespace gyre {

/// Plays the bed on the audio thread in step with the frames the game loop hands it.
class bed_follower {
  public:
    /// How far the bed may play on past the newest step before it counts as a stall: two
    /// steps cover a usual device buffer with room for a late frame; a longer buffer gets
    /// its own length and a step.
    static constexpr double most_ahead = 2.0 * step_frames;
    /// How far the bed may trail the newest step before it jumps there instead of catching up,
    /// when the steps come evenly; steps handed over several at a time widen this and
    /// most_ahead by as many.
    static constexpr double most_behind = 3.0 * step_frames;
    /// The most the playing speed moves off 1 to close a drift: 0.3%, a twentieth of a semitone.
    static constexpr double most_correction = 0.003;

    /// Plays `bed` (which must outlive it) on a device running at `device_rate` samples a
    /// second; silent until the first frame comes.
    bed_follower(const music_bed& bed, int device_rate);
    /// The music of a step the game has just run.
    void push(const music_frame& f);
    /// The level over the bed: the music volume times the master volume.
    void set_level(float g) { bed_.set_level(g); }
    /// Stops the bed where it is (a pause of the game), or lets it go on with the next step.
    void pause(bool paused);
    /// Fills `out` with the next n samples of the bed at the device's rate.
    void render(float* out, std::size_t n);
    /// How far the bed trails the start of the newest step, in samples of the synth rate.
    double lag() const { return target() - head_; }
    /// Whether the bed has stopped for want of steps (or for a pause).
    bool stalled() const { return stalled_; }

  private:
    // A frame's step begins this many samples into the run.
    static double start_of(std::uint64_t step) {
        return static_cast<double>(step - 1) * static_cast<double>(step_frames);
    }
    double target() const { return newest_.step ? start_of(newest_.step) : 0.0; }
    void apply(const music_frame& f);
    void apply_pending_up_to(double head);
    void restart_at_newest();

    bed_player bed_;
    double base_speed_;
    std::array<music_frame, 64> pending_{}; // frames the bed has not reached, oldest first
    std::size_t first_ = 0, count_ = 0;
    music_frame newest_{};
    double head_ = 0;         // where the bed plays, in samples of the run at the synth rate
    double smoothed_lag_ = 0; // the lag, averaged over about half a second of buffers
    double burst_ = 0;        // the most steps lately handed over between two buffers
    std::size_t arrived_ = 0; // steps handed over since the last buffer
    bool stalled_ = true;     // no frame yet counts as a stall
    bool paused_ = false;
    std::uint64_t stalled_at_ = 0; // the newest step when the bed stalled
};

} // namespace gyre
