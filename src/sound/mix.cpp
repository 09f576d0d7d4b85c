// The shared mix: the limiter, the side-chain, ramps, and the bed's player.
#include "sound/mix.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace gyre {

namespace {

constexpr double rate = synth_sample_rate;

// The one-pole coefficient that covers 63% of a change in `seconds`.
double coefficient(double seconds) {
    return 1.0 - std::exp(-1.0 / (seconds * rate));
}

std::size_t frames_of(double seconds) {
    return static_cast<std::size_t>(seconds * rate);
}

} // namespace

namespace {

// Weights that rebuild the signal at a quarter, a half and three quarters of the way between
// two samples from the twelve around them: a windowed sinc, as a speaker's converter does.
struct between_weights {
    std::array<std::array<float, 12>, 3> w{};
    between_weights() {
        for (std::size_t p = 0; p < 3; ++p) {
            const double f = 0.25 * static_cast<double>(p + 1);
            double sum = 0;
            for (std::size_t k = 0; k < 12; ++k) {
                const double d = 5.0 + f - static_cast<double>(k);
                const double sinc = std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
                const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * d / 6.0);
                w[p][k] = static_cast<float>(sinc * hann);
                sum += w[p][k];
            }
            for (float& v : w[p]) v = static_cast<float>(v / sum);
        }
    }
};

} // namespace

float peak_limiter::level_of_centre(float x) {
    // The history runs oldest to newest; the centre is the sixth from the end, and the peak
    // between it and the next is rebuilt from all twelve.
    static const between_weights weights;
    // Each input is kept twice, `taps` apart, so the newest twelve always lie side by side.
    history_[written_] = x;
    history_[written_ + taps] = x;
    written_ = (written_ + 1) % taps;
    const float* window = history_.data() + written_;
    float after = 0;
    for (const auto& w : weights.w) {
        float v = 0;
        for (std::size_t k = 0; k < taps; ++k) v += w[k] * window[k];
        after = std::max(after, std::abs(v));
    }
    const float level = std::max({std::abs(window[taps / 2 - 1]), between_before_, after});
    between_before_ = after;
    centre_ = window[taps / 2 - 1];
    return level;
}

float peak_limiter::tick(float x) {
    if (seen_ == 0) {
        gains_.fill(1.0f);
        gain_sum_ = span;
    }
    const float level = level_of_centre(x);
    const float centre = centre_;
    const std::size_t at = seen_ % span;
    const float raw = level > mix_ceiling ? mix_ceiling / level : 1.0f;
    needed_[at] = raw;
    // The smallest gain of the look-ahead, from a queue of rising gains: what can never be the
    // smallest again is dropped at once, so each sample costs a step or two.
    while (count_ > 0 && needed_[order_[(first_ + count_ - 1) % span] % span] >= raw) --count_;
    order_[(first_ + count_) % span] = seen_;
    ++count_;
    while (order_[first_] + span <= seen_) {
        first_ = (first_ + 1) % span;
        --count_;
    }
    const float needed = needed_[order_[first_] % span];
    // Down at once, back up over about 80 ms; never above what the look-ahead needs.
    static const auto release = static_cast<float>(coefficient(0.08));
    released_ = std::min(needed, released_ + (needed - released_) * release);
    // Averaged over the look-ahead, the gain reaches each peak already turned down, and since
    // every gain averaged is at most that peak's own, the peak lands at the ceiling or under.
    gain_sum_ += released_ - gains_[at];
    gains_[at] = released_;
    const auto gain = static_cast<float>(gain_sum_ / span);
    const std::size_t slot = seen_ % window;
    const float out = delayed_[slot] * gain;
    delayed_[slot] = centre;
    ++seen_;
    return std::clamp(out, -mix_ceiling, mix_ceiling);
}

float ducker::tick(float cue) {
    // A short RMS of the cue bus, read as a peak level, against a threshold far under the cues:
    // above it, every 2 dB of cue takes 1 dB off the bed. The gain follows it every few
    // samples, far faster than its 4 ms attack, and the logarithms are skipped in quiet.
    constexpr int every = 8;
    static const double smooth = coefficient(0.005);
    static const double attack = coefficient(0.004 / every), release = coefficient(0.18 / every);
    constexpr double threshold_db = -36.0, slope = 0.5;
    power_ += smooth * (static_cast<double>(cue) * cue - power_);
    if (++since_ < every) return gain_;
    since_ = 0;
    static const double threshold_power = std::pow(10.0, threshold_db / 10.0) / 2.0;
    if (power_ < threshold_power && reduction_db_ < 1e-6) {
        reduction_db_ = 0;
        gain_ = 1.0f;
        return gain_;
    }
    const double level_db = 10.0 * std::log10(2.0 * power_ + 1e-12);
    const double wanted = std::min(duck_depth_db, std::max(0.0, level_db - threshold_db) * slope);
    reduction_db_ += (wanted > reduction_db_ ? attack : release) * (wanted - reduction_db_);
    gain_ = static_cast<float>(std::pow(10.0, -reduction_db_ / 20.0));
    return gain_;
}

void ramped_gain::aim(float target, std::size_t frames) {
    target_ = target;
    step_ = std::abs(target - now_) / static_cast<float>(std::max<std::size_t>(frames, 1));
}

float ramped_gain::tick() {
    if (now_ < target_)
        now_ = std::min(target_, now_ + step_);
    else if (now_ > target_)
        now_ = std::max(target_, now_ - step_);
    return now_;
}

bed_player::bed_player(const music_bed& bed) : bed_(bed) {}

void bed_player::set_section(music_section s) {
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        const float g = layer_gain(s, static_cast<bed_layer>(l));
        // In fast, so a layer's first hit on the bar line keeps its edge; out gently.
        layers_[l].aim(g, frames_of(g > layers_[l].now() ? 0.005 : 0.05));
    }
}

void bed_player::seek(double frame) {
    leaving_ = position_;
    jump(frame);
    crossfade_ = frames_of(0.01);
}

void bed_player::jump(double frame) {
    const double n = static_cast<double>(bed_loop_frames);
    position_ = std::fmod(std::fmod(frame, n) + n, n);
    crossfade_ = 0;
}

void bed_player::set_level(float g) {
    level_.aim(g, frames_of(0.01));
}

void bed_player::fade(bool in) {
    fade_.aim(in ? 1.0f : 0.0f, frames_of(0.01));
}

float bed_player::read(double at) {
    // Catmull-Rom between the four samples around `at`: exact on whole samples, smooth
    // between them when the live player runs a little fast or slow.
    const std::size_t n = bed_loop_frames;
    const auto i = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(i);
    double sum = 0;
    if (f == 0.0) {
        // On a whole sample, as offline and whenever the live speed is exactly right.
        for (std::size_t l = 0; l < bed_layer_count; ++l) sum += gains_now_[l] * bed_.layers[l][i];
        return static_cast<float>(sum);
    }
    const std::size_t before = i == 0 ? n - 1 : i - 1;
    const std::size_t next = i + 1 < n ? i + 1 : i + 1 - n;
    const std::size_t after = i + 2 < n ? i + 2 : i + 2 - n;
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        const float g = gains_now_[l];
        if (g == 0.0f) continue;
        const auto& x = bed_.layers[l];
        const double p0 = x[before], p1 = x[i], p2 = x[next], p3 = x[after];
        const double v =
            p1 + 0.5 * f *
                     (p2 - p0 +
                      f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
        sum += g * v;
    }
    return static_cast<float>(sum);
}

float bed_player::tick(double speed) {
    bool any = false;
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        gains_now_[l] = layers_[l].tick();
        any = any || gains_now_[l] != 0.0f;
    }
    const double n = static_cast<double>(bed_loop_frames);
    const auto advance = [&](double& p) {
        p += speed;
        if (p >= n) p -= n;
    };
    float v = any ? read(position_) : 0.0f;
    if (crossfade_ > 0) {
        // A raised-cosine crossfade from where the bed was to where it now is.
        const double w = static_cast<double>(crossfade_) / static_cast<double>(frames_of(0.01));
        const double away = 0.5 - 0.5 * std::cos(std::numbers::pi * w);
        const float old = any ? read(leaving_) : 0.0f;
        v = static_cast<float>((1.0 - away) * v + away * old);
        advance(leaving_);
        --crossfade_;
    }
    advance(position_);
    return v * level_.tick() * fade_.tick();
}

} // namespace gyre
