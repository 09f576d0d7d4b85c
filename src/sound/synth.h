#pragma once
// The game's sounds, synthesised at start-up from the Synthesis ToolKit's unit generators.
#include <string>
#include <vector>

namespace gyre {

/// One sound: its name and mono samples at sample_rate.
struct sound_buffer {
    std::string name;           ///< one of sound_names
    int sample_rate = 44100;    ///< samples a second
    std::vector<float> samples; ///< mono, full scale is [-1, 1]
};

/// The sample rate of every synthesised sound.
inline constexpr int synth_sample_rate = 44100;

/// The peak level every sound is normalised to.
inline constexpr float sound_peak = 0.5f;

/// The twelve sounds, in the order of sound_names, the same on every call.
std::vector<sound_buffer> synthesise_sounds();

/// The sound of the end of every run. The attacks never cue it: the music's director plays
/// it, so it has a name of its own beside sound_names.
inline constexpr const char* death_sound_name = "death";

/// The death sound, the same on every call.
sound_buffer synthesise_death();

} // namespace gyre
