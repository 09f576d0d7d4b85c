#pragma once
// STK's band-limited saw and square with their two sin() calls a sample replaced by rotating
// phasors, the optimisation STK's own notes suggest. The bass and chords run a dozen of these
// at once, and this is what keeps start-up synthesis quick.
#include <cmath>
#include <stk/BlitSaw.h>
#include <stk/BlitSquare.h>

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

/// stk::BlitSaw, the same waveform, with the sines of its phase taken from phasors.
class fast_saw : public stk::BlitSaw {
  public:
    /// A saw at `hz`.
    explicit fast_saw(double hz = 220.0) : stk::BlitSaw(hz) { resync(); }
    /// Moves to `fraction` (0 to 1) of the way through a cycle, so voices of a chord or a
    /// detuned pair do not all spike together on their first sample.
    void set_phase(double fraction) {
        phase_ = stk::PI * (fraction - std::floor(fraction));
        resync();
    }
    /// Retunes, keeping the phase.
    void setFrequency(double hz) {
        const unsigned harmonics = m_;
        stk::BlitSaw::setFrequency(hz);
        retune(harmonics);
    }
    using stk::BlitSaw::tick; // the buffer forms stay as STK has them
    /// One sample.
    double tick() {
        // Both sines change sign when the phase wraps at pi (m_ is odd), so their ratio, the
        // only thing used, needs no wrapping: the phasors just keep turning.
        const double denominator = sines_.base.sine();
        double out =
            std::abs(denominator) <= 1e-9 ? a_ : sines_.harmonic.sine() / (p_ * denominator);
        out += state_ - C2_;
        state_ = out * 0.995;
        phase_ += rate_;
        if (phase_ >= stk::PI) phase_ -= stk::PI;
        sines_.advance(phase_, rate_, m_);
        lastFrame_[0] = out;
        return out;
    }

  private:
    void resync() { sines_.sync(phase_, rate_, m_); }
    void retune(unsigned harmonics_before) { sines_.retune(harmonics_before, phase_, rate_, m_); }
    blit_phasors sines_;
};

/// stk::BlitSquare, the same waveform, with the sines of its phase taken from phasors.
class fast_square : public stk::BlitSquare {
  public:
    /// A square at `hz`.
    explicit fast_square(double hz = 220.0) : stk::BlitSquare(hz) { resync(); }
    /// Moves to `fraction` (0 to 1) of the way through a cycle.
    void set_phase(double fraction) {
        setPhase(2.0 * (fraction - std::floor(fraction)));
        resync();
    }
    /// Retunes, keeping the phase.
    void setFrequency(double hz) {
        const unsigned harmonics = m_;
        stk::BlitSquare::setFrequency(hz);
        retune(harmonics);
    }
    using stk::BlitSquare::tick; // the buffer forms stay as STK has them
    /// One sample.
    double tick() {
        const double previous = lastBlitOutput_;
        const double denominator = sines_.base.sine();
        if (std::abs(denominator) <= 1e-9)
            lastBlitOutput_ = (phase_ < 0.1 || phase_ > stk::TWO_PI - 0.1) ? a_ : -a_;
        else
            lastBlitOutput_ = sines_.harmonic.sine() / (p_ * denominator);
        lastBlitOutput_ += previous;
        // STK's DC blocker, as in the original.
        lastFrame_[0] = lastBlitOutput_ - dcbState_ + 0.999 * lastFrame_[0];
        dcbState_ = lastBlitOutput_;
        phase_ += rate_;
        if (phase_ >= stk::TWO_PI) phase_ -= stk::TWO_PI;
        sines_.advance(phase_, rate_, m_);
        return lastFrame_[0];
    }

  private:
    void resync() { sines_.sync(phase_, rate_, m_); }
    void retune(unsigned harmonics_before) { sines_.retune(harmonics_before, phase_, rate_, m_); }
    blit_phasors sines_;
};

} // namespace gyre::synth_parts
