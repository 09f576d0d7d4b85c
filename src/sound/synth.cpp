// The twelve sounds of the game and the finishing every one of them goes through.
#include "sound/synth.h"
#include "core/sounds.h"
#include "sound/synth_parts.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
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
    if (peak <= 0) throw std::logic_error("a synthesised sound came out silent");
    const double gain = sound_peak / peak;
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(s[i] * gain);
    return samples;
}

} // namespace synth_parts

namespace {

using synth_parts::beat;
using synth_parts::growl_recipe;

// Notes of the music's key, F minor, and its neighbours.
constexpr double e1 = 41.20, g1 = 49.00, c2 = 65.41, d2 = 73.42;
constexpr double f2 = 87.31, c3 = 130.81, f3 = 174.61, ab3 = 207.65, c4 = 261.63;
constexpr double eb2 = 77.78, bb2 = 116.54, eb3 = 155.56, g3 = 196.00, bb3 = 233.08;

std::vector<float> recipe(std::string_view name) {
    namespace p = synth_parts;
    if (name == "kick") return p::kick();
    if (name == "snare") return p::snare();
    if (name == "muffled_bass_1") return p::muffled_bass();
    if (name == "long_screech_2") return p::screech();
    if (name == "machine_hydraulics") return p::hydraulics();
    // Growls: wobbles locked to the beat (1/8 = 4.8 Hz, 1/8 triplets = 7.2 Hz, 1/16 = 9.6 Hz).
    // Fields: seconds, pitch, detune, square, sub, wobble from/to, cutoff low/high, resonance,
    // drive, formant, pitch drop.
    if (name == "dubstep_growl_short")
        return p::growl({0.3, f2, 16, 0.3, 0.25, 1 / 0.3, 1 / 0.3, 200, 3500, 6.0, 3.0, 900, 0.5});
    if (name == "dubstep_growl_1")
        return p::growl(
            {3 * beat, e1, 12, 0.0, 0.3, 2 / beat, 2 / beat, 110, 1900, 6.0, 2.2, 0, 0});
    if (name == "dubstep_growl_3")
        return p::growl(
            {2 * beat, g1, 20, 0.8, 0.25, 3 / beat, 3 / beat, 150, 3200, 8.0, 3.6, 0, 0});
    if (name == "dubstep_growl_4")
        return p::growl(
            {3.5 * beat, c2, 9, 0.3, 0.3, 1 / beat, 4 / beat, 120, 1500, 4.0, 1.8, 750, 0});
    if (name == "dubstep_growl_5")
        return p::growl(
            {2.5 * beat, d2, 25, 0.5, 0.2, 4 / beat, 4 / beat, 350, 4800, 7.0, 4.2, 1400, 0.15});
    if (name == "drop_stab_1") return p::chord_stab({f2, c3, f3, ab3, c4}, 2 * beat, 1.8);
    if (name == "drop_stab_2") return p::chord_stab({eb2, bb2, eb3, g3, bb3}, 1.75 * beat, 1.4);
    throw std::logic_error("no recipe for a sound");
}

// How far each sound is turned from its normalised peak so that all twelve sound about
// equally loud: the dense growls and the screech come down, the thin hits go up a little.
double trim_db(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, double>, 12> trims{{
        {"kick", 1.0},
        {"snare", 0.0},
        {"dubstep_growl_short", -1.0},
        {"dubstep_growl_1", 0.0},
        {"dubstep_growl_3", -1.8},
        {"dubstep_growl_4", 0.5},
        {"dubstep_growl_5", -2.6},
        {"long_screech_2", -2.6},
        {"machine_hydraulics", 0.0},
        {"drop_stab_1", 3.0},
        {"drop_stab_2", 2.0},
        {"muffled_bass_1", 1.5},
    }};
    for (const auto& [n, db] : trims)
        if (n == name) return db;
    return 0.0;
}

std::vector<float> voice(std::string_view name) {
    auto samples = recipe(name);
    const auto gain = static_cast<float>(std::pow(10.0, trim_db(name) / 20.0));
    for (float& x : samples) x *= gain;
    return samples;
}

} // namespace

std::vector<sound_buffer> synthesise_sounds() {
    // Every unit generator reads the rate when it is tuned, so set it before building any.
    stk::Stk::setSampleRate(synth_sample_rate);
    std::vector<sound_buffer> sounds;
    sounds.reserve(sound_names.size());
    for (auto name : sound_names)
        sounds.push_back({std::string(name), synth_sample_rate, voice(name)});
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
