#pragma once
// Building blocks of the music bed: notes laid into a looping phrase, the voices that sound
// them, and the effects that run round the loop.
#include "sound/synth_music.h"
#include "sound/synth_parts.h"
#include <vector>

namespace gyre::synth_parts {

/// A note of the bed: where it starts in the phrase and for how long it is held, in steps
/// (fractions allowed: a sixteenth is 6.25), its pitch, level and one voice-specific shape.
struct bed_note {
    double at_steps;    ///< start, steps from the phrase's start
    double held_steps;  ///< until the release begins
    double hz;          ///< pitch
    double level = 1.0; ///< loudness, 0 to 1
    double shape = 0.0; ///< the voice's own parameter (the wobble's rate, a hit's tone)
};

/// The pitch of MIDI note number `n` (69 is A4 at 440 Hz).
double midi_hz(int n);

/// The samples of one note from its start, its tail included.
using bed_voice = std::vector<double> (*)(const bed_note&);

/// The dry loop of a layer: every note rendered by `voice` and laid into one phrase; what
/// rings past the phrase's end goes on from its start, so the loop joins seamlessly.
std::vector<double> lay_notes(const std::vector<bed_note>& notes, bed_voice voice);

/// Adds `more` to `loop`, sample by sample.
void mix_into(std::vector<double>& loop, const std::vector<double>& more, double gain = 1.0);

/// Echoes every `delay_steps`, each `feedback` times the last, mixed in at `wet`; run twice
/// round the loop so the echoes of its end sound at its start.
std::vector<double> echo(const std::vector<double>& loop, double delay_steps, double feedback,
                         double wet);

/// A room of the given size (0 to 1) mixed in at `wet`, run twice round the loop.
std::vector<double> room(const std::vector<double>& loop, double size, double wet);

/// The finished layer: DC removed, its peaks rounded off beyond `crest` times its RMS (0:
/// left as they are), scaled so its RMS is `rms`.
std::vector<float> finish_layer(const std::vector<double>& loop, double rms, double crest = 0);

/// The title's slow, dark chord tone.
std::vector<double> drone_voice(const bed_note& n);
/// A soft bell: two sines in frequency modulation, the brightness falling first.
std::vector<double> bell_voice(const bed_note& n);
/// A run's chord tone: detuned saws through a low-pass, pumping on every beat.
std::vector<double> pad_voice(const bed_note& n);
/// A bass hit: a sine sub under a filtered saw.
std::vector<double> bass_voice(const bed_note& n);
/// A hi-hat: filtered noise; `shape` 0 closed to 1 open.
std::vector<double> hat_voice(const bed_note& n);
/// A plucked arpeggio note.
std::vector<double> pluck_voice(const bed_note& n);
/// A mid bass whose filter wobbles `shape` times a beat, in step with the phrase.
std::vector<double> wobble_voice(const bed_note& n);
/// A ghost hit of noise and a falling tone; `shape` 0 a rim click to 1 a tom.
std::vector<double> perc_voice(const bed_note& n);
/// The lead: detuned saws with an octave, opening and settling into vibrato.
std::vector<double> lead_voice(const bed_note& n);

} // namespace gyre::synth_parts
