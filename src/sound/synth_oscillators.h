#pragma once
// Band-limited saw and square oscillators whose two sines a sample come from rotating
// phasors instead of sin() calls. The bass and chords run a dozen of these at once, and this
// is what keeps start-up synthesis quick.
#include "sound/synth.h"
#include <cmath>

namespace gyre::synth_parts {

/// A unit phasor turned by a fixed angle each sample: sin of a steadily growing angle, cheaply.
class phasor {
  public:
    /// Starts at `angle`, turning by `step` radians a sample.
    void set(double angle, double step) {
        re_ = std::cos(angle);
        im_ = std::sin(angle);
        step_re_ = std::cos(step);
        step_im_ = std::sin(step);
    }
    /// Changes how far it turns each sample, keeping the current angle.
    void set_step(double step) {
        step_re_ = std::cos(step);
        step_im_ = std::sin(step);
    }
    /// The sine of the current angle.
    double sine() const { return im_; }
    /// Turns by one step.
    void turn() {
        const double re = re_ * step_re_ - im_ * step_im_;
        im_ = re_ * step_im_ + im_ * step_re_;
        re_ = re;
    }

  private:
    double re_ = 1, im_ = 0, step_re_ = 1, step_im_ = 0;
};

// Rounding drift is wiped out by setting the phasors afresh from the exact phase this often.
inline constexpr unsigned resync_every = 2048;

/// The two sines a band-limited pulse train divides: of its phase and of m times its phase.
struct blit_phasors {
    phasor base, harmonic;
    unsigned since_sync = 0;

    /// Sets both afresh from the exact phase.
    void sync(double phase, double rate, unsigned m) {
        base.set(phase, rate);
        harmonic.set(m * phase, m * rate);
        since_sync = 0;
    }
    /// A new pitch with as many harmonics as before only changes how fast the phasors turn.
    void retune(unsigned m_before, double phase, double rate, unsigned m) {
        if (m != m_before) return sync(phase, rate, m);
        base.set_step(rate);
        harmonic.set_step(m * rate);
    }
    /// Turns both by one sample, now and then resyncing to the exact phase.
    void advance(double phase, double rate, unsigned m) {
        if (++since_sync == resync_every) {
            sync(phase, rate, m);
        } else {
            base.turn();
            harmonic.turn();
        }
    }
};

// Pi as the oscillators have always turned by it: 15 digits, 3.2e-15 short of the double
// nearest pi. Kept, so every sound stays sample for sample what it has been.
inline constexpr double oscillator_pi = 3.14159265358979;

/// A band-limited sawtooth: Stilson and Smith's closed form of a train of band-limited pulses,
/// leakily integrated, with every harmonic up to half the sample rate.
class fast_saw {
  public:
    /// A saw at `hz`.
    explicit fast_saw(double hz = 220.0) {
        tune(hz);
        resync();
    }
    /// Moves to `fraction` (0 to 1) of the way through a cycle, so voices of a chord or a
    /// detuned pair do not all spike together on their first sample.
    void set_phase(double fraction) {
        phase_ = oscillator_pi * (fraction - std::floor(fraction));
        resync();
    }
    /// Retunes, keeping the phase.
    void setFrequency(double hz) {
        const unsigned harmonics = m_;
        tune(hz);
        sines_.retune(harmonics, phase_, rate_, m_);
    }
    /// One sample.
    double tick() {
        // Both sines change sign when the phase wraps at pi (m_ is odd), so their ratio, the
        // only thing used, needs no wrapping: the phasors just keep turning.
        const double denominator = sines_.base.sine();
        double out =
            std::abs(denominator) <= 1e-9 ? a_ : sines_.harmonic.sine() / (p_ * denominator);
        out += state_ - c2_;
        state_ = out * 0.995;
        phase_ += rate_;
        if (phase_ >= oscillator_pi) phase_ -= oscillator_pi;
        sines_.advance(phase_, rate_, m_);
        return out;
    }

  private:
    // The pulse train's period p_ in samples, its rate in radians a sample, and m_, the odd
    // count of harmonics that fit under half the sample rate.
    void tune(double hz) {
        p_ = synth_sample_rate / hz;
        c2_ = 1 / p_;
        rate_ = oscillator_pi * c2_;
        m_ = 2 * static_cast<unsigned>(std::floor(0.5 * p_)) + 1;
        a_ = m_ / p_;
    }
    void resync() { sines_.sync(phase_, rate_, m_); }

    double p_ = 0, c2_ = 0, rate_ = 0, a_ = 0;
    unsigned m_ = 1;
    double phase_ = 0;
    double state_ = 0; // the leaky integrator that turns pulses into a ramp
    blit_phasors sines_;
};

/// A band-limited square: a bipolar train of band-limited pulses at twice the frequency,
/// integrated, with its DC blocked.
class fast_square {
  public:
    /// A square at `hz`.
    explicit fast_square(double hz = 220.0) {
        tune(hz);
        resync();
    }
    /// Moves to `fraction` (0 to 1) of the way through a cycle.
    void set_phase(double fraction) {
        phase_ = oscillator_pi * (2.0 * (fraction - std::floor(fraction)));
        resync();
    }
    /// Retunes, keeping the phase.
    void setFrequency(double hz) {
        const unsigned harmonics = m_;
        tune(hz);
        sines_.retune(harmonics, phase_, rate_, m_);
    }
    /// One sample.
    double tick() {
        const double previous = pulses_;
        const double denominator = sines_.base.sine();
        if (std::abs(denominator) <= 1e-9)
            pulses_ = (phase_ < 0.1 || phase_ > 2 * oscillator_pi - 0.1) ? a_ : -a_;
        else
            pulses_ = sines_.harmonic.sine() / (p_ * denominator);
        pulses_ += previous;
        // A one-pole DC blocker, so the integrated pulses swing around zero.
        out_ = pulses_ - dc_state_ + 0.999 * out_;
        dc_state_ = pulses_;
        phase_ += rate_;
        if (phase_ >= 2 * oscillator_pi) phase_ -= 2 * oscillator_pi;
        sines_.advance(phase_, rate_, m_);
        return out_;
    }

  private:
    // Pulses of alternating sign at twice the frequency give the square, so the period p_ is
    // half the square's; m_, the harmonics that fit, is even.
    void tune(double hz) {
        p_ = 0.5 * synth_sample_rate / hz;
        rate_ = oscillator_pi / p_;
        m_ = 2 * (static_cast<unsigned>(std::floor(0.5 * p_)) + 1);
        a_ = m_ / p_;
    }
    void resync() { sines_.sync(phase_, rate_, m_); }

    double p_ = 0, rate_ = 0, a_ = 0;
    unsigned m_ = 2;
    double phase_ = 0;
    double pulses_ = 0;   // the integrated pulse train
    double dc_state_ = 0; // the blocker's last input
    double out_ = 0;      // the blocker's last output
    blit_phasors sines_;
};

} // namespace gyre::synth_parts
