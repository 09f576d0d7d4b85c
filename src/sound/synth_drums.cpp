// The drums of a run and the title's heartbeat.
#include "sound/synth_parts.h"
#include <stk/Noise.h>
#include <stk/OnePole.h>
#include <stk/SineWave.h>

namespace gyre::synth_parts {

std::vector<float> kick() {
    const std::size_t n = frames_for(0.42);
    stk::SineWave body;
    stk::OnePole click_tone(0.55);
    auto pitch = falling(0.032), level = falling(0.13), click_level = falling(0.003);
    // stk::Noise draws on the C library's generator: seed it last, just before it is read.
    stk::Noise noise(0x6b69636bu);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The fast fall from 180 Hz to 48 Hz is what makes the kick punch rather than boom.
        body.setFrequency(48.0 + 132.0 * pitch.tick());
        const double thump = body.tick() * level.tick();
        const double click = click_tone.tick(noise.tick()) * 0.5 * click_level.tick();
        raw[i] = soft_clip(1.8 * (thump + click));
    }
    return finish(raw, 0.0008, 0.04);
}

std::vector<float> snare() {
    const std::size_t n = frames_for(0.32);
    tuned_filter wires(filter_kind::high_pass, 2200.0, 0.8);
    tuned_filter sizzle(filter_kind::band_pass, 6500.0, 1.2);
    // Real wires roll off towards the top: without this the snare is plain white noise.
    stk::OnePole roll_off(std::exp(-2.0 * std::numbers::pi * 9000.0 / rate));
    stk::SineWave shell_low, shell_high;
    // The wires rattle longer than the shell rings: the noise decays slower than the body.
    auto rattle_level = falling(0.07), shell_level = falling(0.03, 0.45), bend = falling(0.008);
    stk::Noise noise(0x736e6172u);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double hiss = noise.tick();
        const double rattle =
            roll_off.tick(wires.tick(hiss) + 0.6 * sizzle.tick(hiss)) * rattle_level.tick();
        // The shell is struck a little sharp and settles, as a real head does.
        const double tension = 1.0 + 0.4 * bend.tick();
        shell_low.setFrequency(185.0 * tension);
        shell_high.setFrequency(330.0 * tension);
        const double shell = (shell_low.tick() + 0.6 * shell_high.tick()) * shell_level.tick();
        raw[i] = soft_clip(1.3 * (rattle + shell));
    }
    return finish(raw, 0.0008, 0.03);
}

std::vector<float> muffled_bass() {
    const std::size_t n = frames_for(0.6);
    stk::SineWave tone, overtone;
    // Two gentle poles take the edge off, as if heard through a wall.
    stk::OnePole muffle_a(std::exp(-2.0 * std::numbers::pi * 220.0 / rate));
    stk::OnePole muffle_b(std::exp(-2.0 * std::numbers::pi * 300.0 / rate));
    auto pitch = falling(0.06), level = falling(0.15), unswell = falling(0.012);
    std::vector<double> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double f = 50.0 + 18.0 * pitch.tick();
        tone.setFrequency(f);
        overtone.setFrequency(2.0 * f);
        // A soft swell instead of an attack: the thump is felt more than heard.
        const double amp = (1.0 - unswell.tick()) * level.tick();
        const double x = (tone.tick() + 0.25 * overtone.tick()) * amp;
        raw[i] = muffle_b.tick(muffle_a.tick(soft_clip(1.5 * x)));
    }
    return finish(raw, 0.004, 0.06);
}

} // namespace gyre::synth_parts
