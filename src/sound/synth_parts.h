#pragma once
// Building blocks shared by the drum, bass and effect voices of the synthesiser.
#include "core/sounds.h"
#include "sound/synth.h"
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stk/Asymp.h>
#include <stk/BiQuad.h>
#include <vector>

namespace gyre::synth_parts {

/// The sample rate as a double, for the maths of the voices.
inline constexpr double rate = synth_sample_rate;

/// One beat of the music (144 a minute), in seconds; wobbles and clanks lock to it.
inline constexpr double beat = music_beat;

/// The number of samples in `seconds`.
inline std::size_t frames_for(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * rate));
}

/// A frequency `cents` hundredths of a semitone away from `hz`.
inline double detune(double hz, double cents) {
    return hz * std::exp2(cents / 1200.0);
}

/// Soft saturation: rounds peaks off instead of clipping them flat. A rational curve close
/// to tanh that meets +-1 with zero slope at +-3, at a fraction of tanh's cost.
inline double soft_clip(double x) {
    if (x >= 3.0) return 1.0;
    if (x <= -3.0) return -1.0;
    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

/// An exponential fall from `from` to 0 with time constant `tau_s`: one multiply a sample.
inline stk::Asymp falling(double tau_s, double from = 1.0) {
    stk::Asymp a;
    a.setValue(from);
    a.setTau(tau_s);
    a.setTarget(0.0);
    return a;
}

/// The kinds of second-order filter the voices retune as they play.
enum class filter_kind { low_pass, high_pass, band_pass };

/// A second-order filter (on stk::BiQuad) with cookbook coefficients, cheap to retune.
class tuned_filter {
  public:
    /// A filter of `kind` at `hz` with quality `q`.
    tuned_filter(filter_kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }
    /// Moves the corner (or centre) to `hz` with quality `q`, keeping the filter's state.
    void tune(double hz, double q);
    /// Filters one sample.
    double tick(double x) { return filter_.tick(x); }

  private:
    filter_kind kind_;
    stk::BiQuad filter_;
};

/// The shared finishing of every voice: removes DC, fades both ends against clicks and
/// normalises the peak to sound_peak (a silent voice stays silent).
std::vector<float> finish(const std::vector<double>& raw, double fade_in_s, double fade_out_s);

/// A punchy kick drum.
std::vector<float> kick();
/// A crisp snare.
std::vector<float> snare();
/// The title's soft, muffled heartbeat thump.
std::vector<float> muffled_bass();

/// A detuned saw/square bass through a resonant low-pass wobbled by an LFO.
std::vector<float> growl(const growl_recipe& r);

/// A long rising screech.
std::vector<float> screech();
/// Machinery: a hiss of released pressure with metallic clanks.
std::vector<float> hydraulics();
/// A chord stab of `notes` (Hz) with a little reverb; `brightness` opens its filter.
std::vector<float> chord_stab(const std::vector<double>& notes, double seconds, double brightness);

/// The end of a run: an impact and a chord winding down into a boom.
std::vector<float> death();

} // namespace gyre::synth_parts
