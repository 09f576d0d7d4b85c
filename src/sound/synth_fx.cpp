// The screech, the machinery and the chord stabs of a drop.
#include "sound/synth_oscillators.h"
#include "sound/synth_parts.h"
#include <algorithm>
#include <array>
#include <stk/JCRev.h>
#include <stk/Noise.h>
#include <stk/SineWave.h>

namespace gyre::synth_parts {

std::vector<float> screech() {
    constexpr double seconds = 2.6;
    const std::size_t n = frames_for(seconds);
    fast_saw lead_a, lead_b;
    fast_square octave;
    stk::SineWave vibrato;
    vibrato.setFrequency(6.5);
    // A resonance that climbs with the pitch, so the scream gets brighter as it rises.
    tuned_filter throat(filter_kind::band_pass, 1400.0, 6.0);
    tuned_filter air(filter_kind::high_pass, 4000.0, 0.7);
    stk::Noise noise(0x73637265u);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = t / seconds;
        if (i % 32 == 0) {
            // Slow at first, then faster: the rise accelerates like a siren winding up.
            const double f = 650.0 * std::pow(3400.0 / 650.0, std::pow(along, 1.4)) *
                             (1.0 + 0.012 * vibrato.tick());
            throat.tune(1400.0 * std::pow(5.0, along), 6.0);
            lead_a.setFrequency(detune(f, 9));
            lead_b.setFrequency(detune(f, -9));
            octave.setFrequency(2.0 * f);
        }
        const double tone = lead_a.tick() + lead_b.tick() + 0.5 * octave.tick();
        const double voiced = 0.35 * tone + 0.5 * throat.tick(tone);
        const double breath = air.tick(noise.tick()) * (0.1 + 0.25 * along);
        // Swell in, hold, let go: no screech should start or stop like a switch.
        const double amp = std::clamp(std::min(t / 0.25, (seconds - t) / 0.3), 0.0, 1.0);
        raw[i] = soft_clip(1.4 * (voiced + breath)) * amp;
    }
    return finish(raw, 0.01, 0.05);
}

namespace {

// Partials of a struck steel plate: inharmonic ratios are what make it sound metallic.
constexpr std::array<double, 5> plate_ratios{1.0, 2.32, 3.86, 5.31, 7.93};
constexpr std::array<double, 5> plate_decay_s{0.2, 0.13, 0.09, 0.06, 0.04};
// The higher partials ring softer.
constexpr std::array<double, 5> plate_gain{1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5};

// One clank: when it strikes and the pitch of its plate.
struct clank {
    double at_s;
    double plate_hz;
};

} // namespace

std::vector<float> hydraulics() {
    constexpr double seconds = 1.3;
    const std::size_t n = frames_for(seconds);
    // Clanks fall on the beat, so the machine keeps time with the music.
    constexpr std::array<clank, 3> clanks{{{0.0, 410.0}, {beat, 530.0}, {2 * beat, 370.0}}};
    // Each partial is a two-pole resonance struck by one impulse: a decaying sine of its own.
    std::array<std::array<stk::BiQuad, plate_ratios.size()>, clanks.size()> plates;
    std::array<std::array<double, plate_ratios.size()>, clanks.size()> strike_gain{};
    for (std::size_t c = 0; c < clanks.size(); ++c)
        for (std::size_t k = 0; k < plate_ratios.size(); ++k) {
            const double hz = clanks[c].plate_hz * plate_ratios[k];
            plates[c][k].setResonance(hz, std::exp(-1.0 / (plate_decay_s[k] * rate)), false);
            // An unnormalised resonance rings at 1 / sin(w) per unit of impulse.
            strike_gain[c][k] = plate_gain[k] * std::sin(2.0 * std::numbers::pi * hz / rate);
        }
    std::array<stk::SineWave, clanks.size()> pistons;
    std::array<stk::Asymp, clanks.size()> piston_pitch, piston_level;
    for (std::size_t c = 0; c < clanks.size(); ++c) {
        piston_pitch[c] = falling(0.02);
        piston_level[c] = falling(0.06);
    }
    tuned_filter valve(filter_kind::band_pass, 5000.0, 1.3);
    tuned_filter steam(filter_kind::high_pass, 6000.0, 0.7);
    // Two releases of pressure: a long one with the first clank, a shorter one later.
    auto first_fall = falling(0.55), first_rise = falling(0.03);
    auto second_fall = falling(0.25), second_rise = falling(0.02);
    constexpr double second_at_s = 0.62;
    stk::Noise noise(0x68796472u);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hiss_in = noise.tick();
        // The released pressure drops, so the hiss sinks from a whistle to a sigh.
        if (i % 8 == 0) valve.tune(5200.0 * std::pow(0.35, t / seconds), 1.3);
        double pressure = (1.0 - first_rise.tick()) * first_fall.tick();
        if (t >= second_at_s) pressure += 0.7 * (1.0 - second_rise.tick()) * second_fall.tick();
        const double hiss = (valve.tick(hiss_in) + 0.3 * steam.tick(hiss_in)) * pressure;
        double metal = 0, thud = 0;
        for (std::size_t c = 0; c < clanks.size(); ++c) {
            const double since = t - clanks[c].at_s;
            if (since < 0) continue;
            const bool struck = t - 1.0 / rate < clanks[c].at_s;
            for (std::size_t k = 0; k < plate_ratios.size(); ++k)
                metal += plates[c][k].tick(struck ? strike_gain[c][k] : 0.0);
            // The contact itself: a 3 ms tick of noise over the ringing.
            if (since < 0.003) metal += 0.3 * hiss_in;
            pistons[c].setFrequency(70.0 + 40.0 * piston_pitch[c].tick());
            thud += pistons[c].tick() * piston_level[c].tick();
        }
        raw[i] = soft_clip(1.4 * hiss + 0.4 * metal + 0.4 * thud);
    }
    return finish(raw, 0.002, 0.08);
}

std::vector<float> chord_stab(const std::vector<double>& notes, double seconds, double brightness) {
    const std::size_t n = frames_for(seconds);
    std::vector<fast_saw> saws;
    for (double hz : notes) {
        saws.emplace_back(detune(hz, 8));
        saws.emplace_back(detune(hz, -8));
    }
    // Golden-ratio steps spread the voices' phases evenly, so the hit is full, not one spike.
    for (std::size_t v = 0; v < saws.size(); ++v)
        saws[v].set_phase(0.618034 * static_cast<double>(v));
    tuned_filter tone(filter_kind::low_pass, 4000.0, 1.4);
    // Chowning's small reverb: a short room around the stab, cheap enough to build at start-up.
    stk::JCRev room(0.9);
    room.setEffectMix(0.2);
    auto shut = falling(0.14), release = falling(0.2);
    // Held a moment at full level and driven hard: a stab has to punch as loud as a growl.
    const std::size_t hold = frames_for(0.1);
    std::vector<double> raw(n);
    const double voices = static_cast<double>(saws.size());
    for (std::size_t i = 0; i < n; ++i) {
        double chord = 0;
        for (auto& s : saws) chord += s.tick();
        // The filter snaps shut after the hit: the "stab" is in the closing brightness.
        const double closing = shut.tick();
        if (i % 8 == 0) tone.tune(400.0 + 5000.0 * brightness * closing, 1.4);
        const double level = i < hold ? 1.0 : release.tick();
        const double dry = soft_clip(6.0 * tone.tick(chord / voices * 3.0) * level);
        raw[i] = room.tick(dry, 0);
    }
    return finish(raw, 0.002, 0.12);
}

} // namespace gyre::synth_parts
