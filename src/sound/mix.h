#pragma once
// The mix that live playback and the offline render share: the bed read round its loop at
// its section's layers, ducked under the cues, and the whole held under one ceiling.
#include "sound/synth_music.h"
#include <array>
#include <cstddef>

namespace gyre {

/// The mix's ceiling, -1.5 dBFS: no sample passes it, so the true peak stays under -1 dBFS.
inline constexpr float mix_ceiling = 0.84f;

/// Holds the mix under mix_ceiling: quiet passages pass untouched and a pile of loud cues is
/// turned down smoothly, a little ahead of its peaks, instead of clipping. It watches the
/// peaks between the samples as well, which a speaker's reconstruction would reach.
class peak_limiter {
  public:
    /// How many samples late its output comes: the look-ahead and the peak estimate's own.
    static constexpr std::size_t lookahead = 70;
    /// The limited mix, `lookahead` samples after the input x.
    float tick(float x);

  private:
    static constexpr std::size_t taps = 12;                     // of the peak estimate
    static constexpr std::size_t window = lookahead - taps / 2; // of the gain's look-ahead
    static constexpr std::size_t span = window + 1;
    float level_of_centre(float x);
    std::array<float, 2 * taps> history_{}; // the newest inputs, twice, for the peak estimate
    std::size_t written_ = 0;               // where the next input goes in history_
    float centre_ = 0;                      // the sample whose level was last worked out
    float between_before_ = 0;              // the peak before the centre sample
    std::array<float, window> delayed_{};   // the input, waiting to go out
    std::array<float, span> gains_{};       // the released gains being averaged
    std::array<float, span> needed_{};      // raw gains of the look-ahead, as a ring
    std::array<std::size_t, span> order_{}; // samples of needed_ with rising gains
    std::size_t first_ = 0, count_ = 0;     // the live part of order_
    std::size_t seen_ = 0;                  // samples so far
    float released_ = 1.0f;
    double gain_sum_ = 0; // the gains_ sum, so the average costs nothing
};

/// The side-chain that keeps the cues in front: it follows the cue bus's level and turns
/// the bed down while cues sound, by up to duck_depth_db, and lets it back up after them.
class ducker {
  public:
    /// Deepest the bed is turned down, in dB.
    static constexpr double duck_depth_db = 10.0;
    /// The bed's gain (0 to 1) for this sample of the cue bus.
    float tick(float cue);

  private:
    double power_ = 0;        // the cue bus's smoothed power
    double reduction_db_ = 0; // how far the bed is turned down now
    float gain_ = 1.0f;       // the gain that goes with it
    int since_ = 0;           // samples since the gain was worked out
};

/// A gain that moves to its target on a straight ramp instead of jumping, so a change of
/// volume or of layers never clicks.
class ramped_gain {
  public:
    /// Starts at `g`.
    explicit ramped_gain(float g = 0.0f) : now_(g), target_(g) {}
    /// Heads for `target`, reaching it in `frames` samples.
    void aim(float target, std::size_t frames);
    /// Jumps to `g` at once.
    void set(float g) { now_ = target_ = g; }
    /// The gain for the next sample.
    float tick();
    /// The gain now.
    float now() const { return now_; }
    /// Whether it has arrived and sits at 0.
    bool silent() const { return now_ == 0.0f && target_ == 0.0f; }

  private:
    float now_, target_, step_ = 0.0f;
};

/// Plays the bed: reads round the loop of every layer at the section's gains, ramping layers
/// in and out when the section changes and crossfading where the read position jumps.
class bed_player {
  public:
    /// Plays `bed`, which must outlive the player; silent until a section is set.
    explicit bed_player(const music_bed& bed);
    /// Moves to the layers of section s: layers come in within 5 ms and go within 50 ms.
    void set_section(music_section s);
    /// Moves the read position to `frame` samples into the loop, crossfading over 10 ms.
    void seek(double frame);
    /// Moves the read position to `frame` at once (when nothing is heard).
    void jump(double frame);
    /// Where the next sample is read, in samples into the loop.
    double position() const { return position_; }
    /// The level over the bed (the music volume times the master volume), ramped in 10 ms.
    void set_level(float g);
    /// Fades the whole bed in or out over 10 ms (a stall or a pause of the steps).
    void fade(bool in);
    /// Whether the fade has taken the bed all the way out.
    bool faded_out() const { return fade_.silent(); }
    /// The next sample, the read position moving on by `speed` samples of the loop.
    float tick(double speed = 1.0);

  private:
    float read(double at);
    const music_bed& bed_;
    std::array<ramped_gain, bed_layer_count> layers_;
    std::array<float, bed_layer_count> gains_now_{}; // this sample's layer gains
    ramped_gain level_{1.0f};
    ramped_gain fade_{1.0f};
    double position_ = 0;
    double leaving_ = 0;        // the position being crossfaded away from
    std::size_t crossfade_ = 0; // samples of the crossfade still to go
};

/// One sample of the whole mix: the cues, and the bed ducked under them, under the ceiling.
/// Its output comes peak_limiter::lookahead samples after its input.
class master_bus {
  public:
    /// The mix of one sample of the cue bus and one of the bed.
    float tick(float cues, float bed) { return limit_.tick(cues + bed * duck_.tick(cues)); }

  private:
    ducker duck_;
    peak_limiter limit_;
};

} // namespace gyre
