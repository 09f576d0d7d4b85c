// The voices of the music bed: each renders one note from its start, its tail included.
#include "sound/synth_music_parts.h"
#include "sound/synth_oscillators.h"
#include <algorithm>
#include <cmath>
#include <stk/Noise.h>
#include <stk/OnePole.h>
#include <stk/SineWave.h>

namespace gyre::synth_parts {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

double seconds_of_steps(double steps) {
    return steps / steps_per_second;
}

// Attack, hold and release: a raised-cosine rise over `attack_s`, full level until the note's
// hold ends, then an exponential fall with time constant `release_tau_s`.
class note_envelope {
  public:
    note_envelope(const bed_note& n, double attack_s, double release_tau_s)
        : attack_(std::max<std::size_t>(frames_for(attack_s), 1)),
          hold_(frames_for(seconds_of_steps(n.held_steps))),
          fall_(std::exp(-1.0 / (release_tau_s * rate))) {}
    /// The level at sample i (called for i = 0, 1, 2, ...).
    double at(std::size_t i) {
        if (i >= hold_) {
            level_ *= fall_;
            return level_;
        }
        level_ = i < attack_
                     ? 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / attack_)
                     : 1.0;
        return level_;
    }

  private:
    std::size_t attack_, hold_;
    double fall_;
    double level_ = 0;
};

// How many samples a note lasts: its hold, then enough of its release to fall by 70 dB.
std::size_t note_frames(const bed_note& n, double release_tau_s) {
    return frames_for(seconds_of_steps(n.held_steps) + 8.0 * release_tau_s);
}

// Where in its beat a sample of a note falls, in seconds since the beat began: the pad pumps
// and the wobble turns in step with the phrase, whichever bar the note starts in.
double since_beat_s(const bed_note& n, std::size_t i) {
    const double steps = n.at_steps + static_cast<double>(i) / rate * steps_per_second;
    return seconds_of_steps(std::fmod(steps, beat_steps));
}

// Noise seeded from the note, so every hit has its own grain and the bed is the same each time.
unsigned noise_seed(const bed_note& n, unsigned salt) {
    return static_cast<unsigned>(std::lround(n.at_steps * 64.0)) * 2654435761u + salt;
}

} // namespace

std::vector<double> drone_voice(const bed_note& n) {
    const std::size_t len = note_frames(n, 0.35);
    fast_saw a(detune(n.hz, 6)), b(detune(n.hz, -6));
    b.set_phase(0.41);
    stk::SineWave sub;
    sub.setFrequency(n.hz / 2);
    tuned_filter dark(filter_kind::low_pass, 300.0, 0.8);
    note_envelope env(n, 0.5, 0.35);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        // The filter opens slowly through the chord: a breath rather than a strike.
        if (i % 16 == 0) dark.tune(300.0 + 350.0 * std::min(1.0, i / (1.2 * rate)), 0.8);
        const double tone = dark.tick(0.5 * (a.tick() + b.tick())) + 0.35 * sub.tick();
        out[i] = n.level * env.at(i) * tone;
    }
    return out;
}

std::vector<double> bell_voice(const bed_note& n) {
    const std::size_t len = frames_for(2.2);
    // A modulator at 3.5 times the pitch: the inharmonic partials of struck metal.
    stk::SineWave modulator;
    modulator.setFrequency(3.5 * n.hz);
    const double step = two_pi * n.hz / rate;
    auto brightness = falling(0.22, 2.2), level = falling(0.55);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        // The carrier's phase is bent by the modulator; the bend fades first, so the strike
        // is bright and the ring pure.
        const double phase = static_cast<double>(i) * step + brightness.tick() * modulator.tick();
        const double attack = std::min(1.0, static_cast<double>(i) / (0.002 * rate));
        out[i] = n.level * attack * level.tick() * std::sin(phase);
    }
    return out;
}

std::vector<double> pad_voice(const bed_note& n) {
    const std::size_t len = note_frames(n, 0.2);
    fast_saw a(detune(n.hz, 9)), b(detune(n.hz, -9)), c(detune(n.hz, 2));
    b.set_phase(0.33);
    c.set_phase(0.66);
    tuned_filter tone(filter_kind::low_pass, 1100.0, 0.9);
    note_envelope env(n, 0.06, 0.2);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        // Ducks at every beat and swells back, as if a kick drove it.
        const double t = since_beat_s(n, i);
        const double pump = 1.0 - 0.6 * std::min(1.0, t / 0.006) * std::exp(-t / 0.11);
        const double saws = (a.tick() + b.tick() + 0.6 * c.tick()) / 2.6;
        out[i] = n.level * env.at(i) * pump * tone.tick(saws);
    }
    return out;
}

std::vector<double> bass_voice(const bed_note& n) {
    const std::size_t len = note_frames(n, 0.025);
    stk::SineWave sub;
    fast_saw body(n.hz);
    tuned_filter tone(filter_kind::low_pass, 400.0, 1.1);
    auto thump = falling(0.012), close = falling(0.09);
    note_envelope env(n, 0.004, 0.025);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        // A slight fall into the note gives each hit its punch.
        sub.setFrequency(n.hz * (1.0 + 0.25 * thump.tick()));
        if (i % 8 == 0) tone.tune(140.0 + 700.0 * close.tick(), 1.1);
        const double grit = soft_clip(2.0 * tone.tick(body.tick()));
        out[i] = n.level * env.at(i) * (0.9 * sub.tick() + 0.35 * grit);
    }
    return out;
}

std::vector<double> hat_voice(const bed_note& n) {
    const double tau = 0.016 + 0.07 * n.shape;
    const std::size_t len = frames_for(7.0 * tau);
    tuned_filter air(filter_kind::high_pass, 7000.0, 0.7);
    tuned_filter shimmer(filter_kind::band_pass, 10500.0, 1.5);
    auto level = falling(tau);
    stk::Noise noise(noise_seed(n, 0x68617473u));
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        const double hiss = noise.tick();
        const double attack = std::min(1.0, static_cast<double>(i) / (0.0015 * rate));
        out[i] = n.level * attack * level.tick() * (air.tick(hiss) + 0.5 * shimmer.tick(hiss));
    }
    return out;
}

std::vector<double> pluck_voice(const bed_note& n) {
    const std::size_t len = frames_for(0.6);
    fast_saw saw(n.hz);
    fast_square square(detune(n.hz, 5));
    square.set_phase(0.25);
    tuned_filter tone(filter_kind::low_pass, 3500.0, 2.0);
    auto close = falling(0.07), level = falling(0.14);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        if (i % 8 == 0) tone.tune(450.0 + 3600.0 * close.tick(), 2.0);
        const double attack = std::min(1.0, static_cast<double>(i) / (0.002 * rate));
        const double source = 0.6 * saw.tick() + 0.4 * square.tick();
        out[i] = n.level * attack * level.tick() * tone.tick(source);
    }
    return out;
}

std::vector<double> wobble_voice(const bed_note& n) {
    const std::size_t len = note_frames(n, 0.04);
    fast_saw a(detune(n.hz, 14)), b(detune(n.hz, -14));
    fast_square low(n.hz / 2);
    b.set_phase(0.5);
    tuned_filter wobble(filter_kind::low_pass, 150.0, 5.0);
    // The distortion's fizz is kept out: this sits under the cues' own growls.
    stk::OnePole tame(std::exp(-2.0 * std::numbers::pi * 3000.0 / rate));
    note_envelope env(n, 0.01, 0.04);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        if (i % 8 == 0) {
            // The wobble turns `shape` times a beat from each beat's start, so it stays in
            // step with the phrase wherever the note begins.
            const double beats = since_beat_s(n, i) / seconds_of_steps(beat_steps);
            const double lfo = 0.5 - 0.5 * std::cos(two_pi * n.shape * beats);
            wobble.tune(130.0 * std::pow(2600.0 / 130.0, lfo), 5.0);
        }
        const double source = 0.4 * (a.tick() + b.tick()) + 0.3 * low.tick();
        out[i] = n.level * env.at(i) * tame.tick(soft_clip(2.5 * wobble.tick(source)));
    }
    return out;
}

std::vector<double> perc_voice(const bed_note& n) {
    const double tau = 0.02 + 0.14 * n.shape;
    const std::size_t len = frames_for(7.0 * tau);
    tuned_filter click(filter_kind::band_pass, 3200.0, 2.5);
    stk::SineWave body;
    auto level = falling(tau), bend = falling(0.03), tick = falling(0.006);
    stk::Noise noise(noise_seed(n, 0x70657263u));
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        body.setFrequency(n.hz * (1.0 + 0.6 * bend.tick()));
        const double attack = std::min(1.0, static_cast<double>(i) / (0.0008 * rate));
        const double rim = click.tick(noise.tick()) * tick.tick();
        out[i] = n.level * attack * level.tick() * ((1.0 - n.shape) * 2.0 * rim + body.tick());
    }
    return out;
}

std::vector<double> lead_voice(const bed_note& n) {
    const std::size_t len = note_frames(n, 0.09);
    fast_saw a, b;
    fast_square octave;
    b.set_phase(0.37);
    stk::SineWave vibrato;
    vibrato.setFrequency(5.5);
    tuned_filter tone(filter_kind::low_pass, 2500.0, 1.2);
    auto open = falling(0.16);
    note_envelope env(n, 0.008, 0.09);
    std::vector<double> out(len);
    for (std::size_t i = 0; i < len; ++i) {
        if (i % 16 == 0) {
            // Vibrato only once the note has settled, as a player would.
            const double t = static_cast<double>(i) / rate;
            const double depth = 0.006 * std::clamp((t - 0.18) / 0.2, 0.0, 1.0);
            const double f = n.hz * (1.0 + depth * vibrato.tick());
            a.setFrequency(detune(f, 8));
            b.setFrequency(detune(f, -8));
            octave.setFrequency(2.0 * f);
            tone.tune(1600.0 + 2600.0 * open.tick(), 1.2);
        } else {
            vibrato.tick();
            open.tick();
        }
        const double source = 0.5 * (a.tick() + b.tick()) + 0.2 * octave.tick();
        out[i] = n.level * env.at(i) * tone.tick(source);
    }
    return out;
}

} // namespace gyre::synth_parts
