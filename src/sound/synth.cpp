// The sounds of the game, made as their rows say, and the finishing every one of them goes
// through.
#include "sound/synth.h"
#include "core/sounds.h"
#include "sound/synth_parts.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <stk/PoleZero.h>
#include <stk/Stk.h>
#include <utility>

namespace gyre {
namespace synth_parts {

void tuned_filter::tune(double hz, double q) {
    // Keep the corner inside the band where the cookbook formulas stay stable.
    hz = std::clamp(hz, 10.0, rate * 0.45);
    const double w0 = 2.0 * std::numbers::pi * hz / rate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
    case filter_kind::low_pass:
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = b0;
        break;
    case filter_kind::high_pass:
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = b0;
        break;
    case filter_kind::band_pass:
        // Unity gain at the centre, so retuning does not change the loudness.
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    filter_.setCoefficients(b0 / a0, b1 / a0, b2 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0);
}

std::vector<float> finish(const std::vector<double>& raw, double fade_in_s, double fade_out_s) {
    const std::size_t n = raw.size();
    std::vector<double> s(n);
    // A blocker well under the lowest bass note, so no voice leaves the speaker pushed out.
    stk::PoleZero dc_block;
    dc_block.setBlockZero(0.998);
    for (std::size_t i = 0; i < n; ++i) s[i] = dc_block.tick(raw[i]);

    // Raised-cosine fades: the sound starts and ends at rest, so no click.
    const std::size_t in = std::min(frames_for(fade_in_s), n);
    const std::size_t out = std::min(frames_for(fade_out_s), n - in);
    const auto window = [&](std::size_t i) {
        const auto rise = [](std::size_t k, std::size_t len) {
            return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / len);
        };
        if (i < in) return rise(i, in);
        if (i >= n - out) return rise(n - 1 - i, out);
        return 1.0;
    };

    // What little offset the blocker leaves in a short sound is taken out under the same
    // window, so the mean is zero and the ends still rest at zero.
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = window(i);
        sum += s[i] * w;
        weight += w;
    }
    const double offset = weight > 0 ? sum / weight : 0.0;
    double peak = 0;
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = (s[i] - offset) * window(i);
        peak = std::max(peak, std::abs(s[i]));
    }
    // A voice that came out silent stays silent rather than be lifted by an endless gain; the
    // tests of the sounds hold every one of them to its level.
    const double gain = peak > 0 ? sound_peak / peak : 0.0;
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(s[i] * gain);
    return samples;
}

} // namespace synth_parts

namespace {

std::vector<float> recipe(const sound_row& r) {
    namespace p = synth_parts;
    switch (r.voice) {
    case sound_voice::kick:
        return p::kick();
    case sound_voice::snare:
        return p::snare();
    case sound_voice::muffled_bass:
        return p::muffled_bass();
    case sound_voice::screech:
        return p::screech();
    case sound_voice::hydraulics:
        return p::hydraulics();
    case sound_voice::growl:
        return p::growl(r.growl);
    case sound_voice::chord_stab:
        return p::chord_stab({r.stab.notes.begin(), r.stab.notes.end()}, r.stab.seconds,
                             r.stab.brightness);
    }
    return {};
}

std::vector<float> voice(const sound_row& r) {
    auto samples = recipe(r);
    const auto gain = static_cast<float>(std::pow(10.0, r.trim_db / 20.0));
    for (float& x : samples) x *= gain;
    return samples;
}

} // namespace

std::vector<sound_buffer> synthesise_sounds() {
    // Every unit generator reads the rate when it is tuned, so set it before building any.
    stk::Stk::setSampleRate(synth_sample_rate);
    std::vector<sound_buffer> sounds;
    sounds.reserve(sound_rows.size());
    for (const sound_row& r : sound_rows)
        sounds.push_back({std::string(r.name), synth_sample_rate, voice(r)});
    return sounds;
}

sound_buffer synthesise_death() {
    stk::Stk::setSampleRate(synth_sample_rate);
    auto samples = synth_parts::death();
    // Its long wind-down is quieter than its impact: lifted to sound as loud as the cues.
    const auto gain = static_cast<float>(std::pow(10.0, 3.5 / 20.0));
    for (float& x : samples) x *= gain;
    return {death_sound_name, synth_sample_rate, std::move(samples)};
}

} // namespace gyre
