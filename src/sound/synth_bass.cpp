// The wobble-bass growls that carry a run's drops.
#include "sound/synth_oscillators.h"
#include "sound/synth_parts.h"
#include <stk/OnePole.h>
#include <stk/SineWave.h>

namespace gyre::synth_parts {

namespace {

// Retuning every few samples is inaudible and keeps the cos/sin of the filter maths cheap.
constexpr std::size_t retune_every = 8;
// Pitch glides are slower than the wobble, so the oscillators are retuned less often.
constexpr std::size_t glide_every = 32;

} // namespace

std::vector<float> growl(const growl_recipe& r) {
    const std::size_t n = frames_for(r.seconds);
    fast_saw saw_a(detune(r.pitch_hz, r.detune_cents)), saw_b(detune(r.pitch_hz, -r.detune_cents));
    fast_square square(detune(r.pitch_hz, r.detune_cents * 0.5));
    stk::SineWave sub;
    sub.setFrequency(r.pitch_hz);
    // Spread starting phases: in step, the saws' first pulses would add into one loud spike.
    saw_b.set_phase(0.37);
    square.set_phase(0.71);
    tuned_filter wobble_filter(filter_kind::low_pass, r.cutoff_low_hz, r.resonance);
    tuned_filter vowel(filter_kind::band_pass, r.formant_hz > 0 ? r.formant_hz : 500.0, 3.0);
    // The saturation adds fizz far above the bass; a pole after it keeps it a growl, not a hiss.
    stk::OnePole tame(std::exp(-2.0 * std::numbers::pi * 5000.0 / rate));

    std::vector<double> raw(n);
    double lfo_phase = 0, lfo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % retune_every == 0) {
            const double along = static_cast<double>(i) / static_cast<double>(n);
            if (r.pitch_drop_octaves != 0 && i % glide_every == 0) {
                const double f = r.pitch_hz * std::exp2(-r.pitch_drop_octaves * along);
                saw_a.setFrequency(detune(f, r.detune_cents));
                saw_b.setFrequency(detune(f, -r.detune_cents));
                square.setFrequency(detune(f, r.detune_cents * 0.5));
                sub.setFrequency(f);
            }
            // The wobble opens from closed, so each growl starts with the "w" of its "wub".
            const double wobble_rate = r.wobble_hz + (r.wobble_end_hz - r.wobble_hz) * along;
            lfo = 0.5 - 0.5 * std::cos(lfo_phase);
            lfo_phase += 2.0 * std::numbers::pi * wobble_rate * retune_every / rate;
            wobble_filter.tune(r.cutoff_low_hz * std::pow(r.cutoff_high_hz / r.cutoff_low_hz, lfo),
                               r.resonance);
            if (r.formant_hz > 0) vowel.tune(r.formant_hz * (0.6 + 0.8 * lfo), 3.0);
        }
        const double saws = 0.5 * (saw_a.tick() + saw_b.tick());
        const double source =
            (1.0 - r.square_mix) * saws + (r.square_mix > 0 ? r.square_mix * square.tick() : 0.0);
        double y = wobble_filter.tick(source);
        if (r.formant_hz > 0) y += 1.5 * vowel.tick(source) * lfo;
        y = tame.tick(soft_clip(r.drive * y));
        // The sub sits under the distortion so the low end stays round and solid.
        raw[i] = y + r.sub_level * sub.tick();
    }
    return finish(raw, 0.004, 0.04);
}

} // namespace gyre::synth_parts
