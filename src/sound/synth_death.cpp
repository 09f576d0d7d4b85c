// The end of a run: an impact, a chord that winds down like a stopping machine, and a boom.
#include "sound/synth_oscillators.h"
#include "sound/synth_parts.h"
#include <algorithm>
#include <array>
#include <stk/JCRev.h>
#include <stk/Noise.h>
#include <stk/SineWave.h>

namespace gyre::synth_parts {

std::vector<float> death() {
    constexpr double seconds = 1.6;
    constexpr double wind_down_s = 0.9;
    const std::size_t n = frames_for(seconds);
    // The run's key, F minor, so the last thing heard belongs to the music.
    constexpr std::array<double, 4> chord{87.31, 130.81, 174.61, 207.65};
    std::array<fast_saw, chord.size()> saws;
    for (std::size_t v = 0; v < saws.size(); ++v) saws[v].set_phase(0.29 * static_cast<double>(v));
    tuned_filter closing(filter_kind::low_pass, 3000.0, 2.5);
    tuned_filter crash_band(filter_kind::band_pass, 6000.0, 1.4);
    stk::SineWave boom, click_tone;
    click_tone.setFrequency(2400.0);
    auto boom_level = falling(0.6), boom_pitch = falling(0.35), hit = falling(0.004);
    auto crash_level = falling(0.3), chord_level = falling(0.9);
    stk::JCRev hall(1.6);
    hall.setEffectMix(0.25);
    stk::Noise noise(0x64656174u);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (i % 16 == 0) {
            // The pitch falls three octaves, slowly and then faster: power running out.
            const double along = std::min(1.0, t / wind_down_s);
            const double drop = std::exp2(-3.0 * std::pow(along, 1.6));
            for (std::size_t v = 0; v < saws.size(); ++v) saws[v].setFrequency(chord[v] * drop);
            closing.tune(90.0 + 2900.0 * drop * drop, 2.5);
            crash_band.tune(300.0 + 5700.0 * std::exp(-t / 0.25), 1.4);
            boom.setFrequency(26.0 + 36.0 * boom_pitch.tick());
        }
        double chord_sum = 0;
        for (auto& s : saws) chord_sum += s.tick();
        const double engine = closing.tick(chord_sum / 4.0) * chord_level.tick();
        const double crash = crash_band.tick(noise.tick()) * crash_level.tick();
        const double impact = click_tone.tick() * hit.tick();
        const double sub = boom.tick() * boom_level.tick();
        const double dry =
            soft_clip(2.6 * (1.0 * engine + 0.45 * crash + 0.9 * sub + 0.4 * impact));
        raw[i] = hall.tick(dry);
    }
    return finish(raw, 0.0008, 0.3);
}

} // namespace gyre::synth_parts
