#pragma once
// The music bed: layers of one four-bar phrase, synthesised at start-up like the sounds, each
// a seamless loop locked to the game's steps, and how loud each plays in each section.
#include "core/field.h"
#include "music/music_director.h"
#include "sound/synth.h"
#include <array>
#include <cstddef>
#include <vector>

namespace gyre {

/// Samples in one step of the game at the synth rate.
inline constexpr std::size_t step_frames = synth_sample_rate / steps_per_second;
static_assert(step_frames * steps_per_second == synth_sample_rate, "a step is whole samples");

/// Samples in the bed's loop: one phrase.
inline constexpr std::size_t bed_loop_frames =
    step_frames * static_cast<std::size_t>(bar_steps * phrase_bars);

/// The layers of the bed, from the title's sparse ones to the fourth phase's lead.
enum class bed_layer : std::size_t {
    drone,     ///< the title's dark, slow chords
    bell,      ///< the title's sparse bell with its echoes
    pad,       ///< a run's chords, pumping on the beat
    bass,      ///< a run's sub and bass line
    hats,      ///< hi-hats on the off-beats
    hats_fast, ///< sixteenth hi-hats, from the third phase
    arp,       ///< a plucked arpeggio, from the second phase
    wobble,    ///< a wobbling mid bass, from the third phase
    perc,      ///< ghost percussion and the phrase's fill, in the fourth phase
    lead,      ///< the fourth phase's lead line
    count
};

/// How many layers the bed has.
inline constexpr std::size_t bed_layer_count = static_cast<std::size_t>(bed_layer::count);

/// Every layer's loop, each bed_loop_frames samples long, mono at synth_sample_rate.
struct music_bed {
    std::array<std::vector<float>, bed_layer_count> layers; ///< by bed_layer
};

/// Synthesises the bed, the same samples on every call.
music_bed synthesise_bed();

/// The gain of a layer in a section: 0 where the layer is not heard.
float layer_gain(music_section s, bed_layer l);

} // namespace gyre
