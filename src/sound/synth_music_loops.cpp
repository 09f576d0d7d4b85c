// Laying the bed's notes into looping phrases, and the effects that run round the loop.
#include "sound/synth_music_parts.h"
#include <cmath>
#include <stk/Delay.h>
#include <stk/FreeVerb.h>
#include <stk/OnePole.h>

namespace gyre::synth_parts {

namespace {

// A step of the game in samples, as a double for the note maths.
constexpr double step_samples = static_cast<double>(step_frames);

std::size_t loop_index(std::ptrdiff_t i) {
    const auto n = static_cast<std::ptrdiff_t>(bed_loop_frames);
    return static_cast<std::size_t>(((i % n) + n) % n);
}

// Runs `tick` over the loop twice and keeps the second time round: the effect's state at the
// join is then what it is everywhere else, so its tail carries over as the loop repeats.
template <class F> std::vector<double> twice_round(const std::vector<double>& loop, F&& tick) {
    std::vector<double> out(loop.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const double y = tick(loop[i]);
            if (pass == 1) out[i] = y;
        }
    return out;
}

} // namespace

double midi_hz(int n) {
    return 440.0 * std::exp2((n - 69) / 12.0);
}

std::vector<double> lay_notes(const std::vector<bed_note>& notes, bed_voice voice) {
    std::vector<double> loop(bed_loop_frames, 0.0);
    for (const auto& n : notes) {
        const auto start = static_cast<std::ptrdiff_t>(std::lround(n.at_steps * step_samples));
        const auto samples = voice(n);
        for (std::size_t i = 0; i < samples.size(); ++i)
            loop[loop_index(start + static_cast<std::ptrdiff_t>(i))] += samples[i];
    }
    return loop;
}

void mix_into(std::vector<double>& loop, const std::vector<double>& more, double gain) {
    for (std::size_t i = 0; i < loop.size() && i < more.size(); ++i) loop[i] += gain * more[i];
}

std::vector<double> echo(const std::vector<double>& loop, double delay_steps, double feedback,
                         double wet) {
    const double delay = std::round(delay_steps * step_samples);
    stk::Delay line(delay, static_cast<unsigned long>(delay) + 1);
    // Each repeat a little darker than the last, as a tape echo's are.
    stk::OnePole darken(std::exp(-2.0 * std::numbers::pi * 3500.0 / rate));
    double fed_back = 0;
    return twice_round(loop, [&](double x) {
        const double repeat = line.tick(x + feedback * fed_back);
        fed_back = darken.tick(repeat);
        return x + wet * repeat;
    });
}

std::vector<double> room(const std::vector<double>& loop, double size, double wet) {
    stk::FreeVerb verb;
    verb.setRoomSize(size);
    verb.setDamping(0.45);
    verb.setEffectMix(1.0);
    return twice_round(loop, [&](double x) {
        verb.tick(x, x);
        return x + wet * 0.5 * (verb.lastOut(0) + verb.lastOut(1));
    });
}

std::vector<float> finish_layer(const std::vector<double>& loop, double rms, double crest) {
    // The mean, not a blocking filter: a filter's start would differ from its end.
    double mean = 0;
    for (double x : loop) mean += x;
    mean /= static_cast<double>(loop.size());
    const auto level_of = [&](const std::vector<double>& x) {
        double energy = 0;
        for (double v : x) energy += v * v;
        return std::sqrt(energy / static_cast<double>(x.size()));
    };
    std::vector<double> centred(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) centred[i] = loop[i] - mean;
    if (crest > 0) {
        // Sparse hits stand far above their loop's RMS: rounded off there, they still sound
        // as loud but leave the mix room, as a drum bus's saturation does.
        const double knee = crest * level_of(centred);
        for (double& v : centred) v = knee * std::tanh(v / knee);
    }
    const double level = level_of(centred);
    const double gain = level > 0 ? rms / level : 0.0;
    std::vector<float> out(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) out[i] = static_cast<float>(centred[i] * gain);
    return out;
}

} // namespace gyre::synth_parts
