// The bed's arrangement: one four-bar phrase in F minor, its layers and the sections that
// pick them, from the title's sparse chords to the fourth phase's full drop.
#include "sound/synth_music.h"
#include "sound/synth_music_parts.h"
#include <cmath>
#include <stk/Stk.h>

namespace gyre {

namespace {

using synth_parts::bed_note;
using synth_parts::midi_hz;

constexpr double sixteenth = beat_steps / 4.0;

// The phrase's chords, one a bar: F minor, D flat, E flat, C minor. Roots as MIDI notes
// (F2, Db2, Eb2, C2), and the third above each root.
constexpr std::array<int, phrase_bars> roots{41, 37, 39, 36};
constexpr std::array<int, phrase_bars> thirds{3, 4, 4, 3};

double bar_start(int bar) {
    return static_cast<double>(bar * bar_steps);
}

// The root of a bar brought into 40 to 80 Hz: the sub's octave.
int sub_root(int bar) {
    const int r = roots[static_cast<std::size_t>(bar)];
    return midi_hz(r) >= 80.0 ? r - 12 : r;
}

std::vector<bed_note> drone_notes() {
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b) {
        const int r = roots[static_cast<std::size_t>(b)] + 12;
        notes.push_back({bar_start(b), bar_steps, midi_hz(r), 0.8});
        notes.push_back({bar_start(b), bar_steps, midi_hz(r + 7), 0.55});
    }
    return notes;
}

std::vector<bed_note> bell_notes() {
    // One note a bar, on the third beat, answered by its echoes: sparse over the heartbeat.
    return {{bar_start(0) + 50, 10, midi_hz(72), 1.0},
            {bar_start(1) + 50, 10, midi_hz(68), 0.9},
            {bar_start(2) + 50, 10, midi_hz(70), 0.9},
            {bar_start(3) + 50, 10, midi_hz(67), 0.9},
            {bar_start(3) + 81.25, 10, midi_hz(75), 0.5}};
}

std::vector<bed_note> pad_notes() {
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b) {
        const int r = roots[static_cast<std::size_t>(b)] + 12;
        const int t = thirds[static_cast<std::size_t>(b)];
        for (int interval : {0, t, 7, 12})
            notes.push_back({bar_start(b), bar_steps - 4, midi_hz(r + interval), 0.7});
    }
    return notes;
}

std::vector<bed_note> bass_notes() {
    // A half-time roll: sixteenths where it hits, how many it holds, and an octave up on some.
    struct hit {
        int at, length, octave;
    };
    constexpr std::array<hit, 7> pattern{
        {{0, 3, 0}, {3, 2, 0}, {6, 1, 1}, {8, 2, 0}, {10, 2, 0}, {13, 1, 0}, {14, 2, 1}}};
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b)
        for (const auto& h : pattern)
            notes.push_back({bar_start(b) + h.at * sixteenth, h.length * sixteenth - 1.5,
                             midi_hz(sub_root(b) + 12 * h.octave), h.octave ? 0.7 : 1.0});
    return notes;
}

std::vector<bed_note> hat_notes() {
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b)
        for (int s : {2, 6, 10, 14})
            notes.push_back(
                {bar_start(b) + s * sixteenth, 0, 0, s % 8 == 6 ? 0.8 : 1.0, s == 14 ? 0.6 : 0.1});
    return notes;
}

std::vector<bed_note> fast_hat_notes() {
    constexpr std::array<double, 4> accent{0.9, 0.35, 0.6, 0.4};
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b)
        for (int s = 0; s < 16; ++s)
            notes.push_back({bar_start(b) + s * sixteenth, 0, 0, accent[s % 4], 0.0});
    return notes;
}

std::vector<bed_note> arp_notes() {
    constexpr std::array<int, 16> order{0, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 3, 2, 3, 1, 2};
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b) {
        const int r = roots[static_cast<std::size_t>(b)] + 24;
        const std::array<int, 4> tones{r, r + thirds[static_cast<std::size_t>(b)], r + 7, r + 12};
        for (int s = 0; s < 16; ++s)
            notes.push_back({bar_start(b) + s * sixteenth, 4,
                             midi_hz(tones[static_cast<std::size_t>(order[s])]),
                             s % 4 == 0 ? 1.0 : 0.7});
    }
    return notes;
}

std::vector<bed_note> wobble_notes() {
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b)
        // Eighths for three bars, then triplets to drive into the phrase's turn.
        notes.push_back({bar_start(b), bar_steps - 3, midi_hz(sub_root(b) + 12), 1.0,
                         b == phrase_bars - 1 ? 3.0 : 2.0});
    return notes;
}

std::vector<bed_note> perc_notes() {
    std::vector<bed_note> notes;
    for (int b = 0; b < phrase_bars; ++b)
        for (int s : {3, 7, 11, 15})
            notes.push_back({bar_start(b) + s * sixteenth, 0, 900, s == 11 ? 0.5 : 0.8, 0.0});
    // A fill of toms down the last beat into the next phrase.
    constexpr std::array<double, 4> toms{190, 160, 135, 110};
    for (int k = 0; k < 4; ++k)
        notes.push_back(
            {bar_start(3) + (12 + k) * sixteenth, 0, toms[static_cast<std::size_t>(k)], 0.9, 1.0});
    return notes;
}

std::vector<bed_note> lead_notes() {
    struct tone {
        int bar;
        double at_beats, beats;
        int midi;
    };
    constexpr std::array<tone, 14> line{{{0, 0, 2, 72},
                                         {0, 2, 1, 68},
                                         {0, 3, 0.5, 67},
                                         {0, 3.5, 0.5, 68},
                                         {1, 0, 1.5, 65},
                                         {1, 1.5, 0.5, 68},
                                         {1, 2, 1, 72},
                                         {1, 3, 1, 73},
                                         {2, 0, 2, 75},
                                         {2, 2, 1, 73},
                                         {2, 3, 1, 72},
                                         {3, 0, 1, 70},
                                         {3, 1, 0.5, 72},
                                         {3, 1.5, 1.5, 67}}};
    std::vector<bed_note> notes;
    for (const auto& t : line)
        notes.push_back({bar_start(t.bar) + t.at_beats * beat_steps, t.beats * beat_steps - 2,
                         midi_hz(t.midi), 0.9});
    return notes;
}

// A layer's notes, laid into its phrase dry.
std::vector<double> dry(bed_layer l) {
    namespace p = synth_parts;
    switch (l) {
    case bed_layer::drone:
        return p::lay_notes(drone_notes(), p::drone_voice);
    case bed_layer::bell:
        return p::lay_notes(bell_notes(), p::bell_voice);
    case bed_layer::pad:
        return p::lay_notes(pad_notes(), p::pad_voice);
    case bed_layer::bass:
        return p::lay_notes(bass_notes(), p::bass_voice);
    case bed_layer::hats:
        return p::lay_notes(hat_notes(), p::hat_voice);
    case bed_layer::hats_fast:
        return p::lay_notes(fast_hat_notes(), p::hat_voice);
    case bed_layer::arp:
        return p::lay_notes(arp_notes(), p::pluck_voice);
    case bed_layer::wobble:
        return p::lay_notes(wobble_notes(), p::wobble_voice);
    case bed_layer::perc:
        return p::lay_notes(perc_notes(), p::perc_voice);
    case bed_layer::lead:
        return p::lay_notes(lead_notes(), p::lead_voice);
    case bed_layer::count:
        break;
    }
    return std::vector<double>(bed_loop_frames, 0.0);
}

// Every layer is finished to this RMS; the section table sets how loud each is heard.
constexpr double layer_rms = 0.1;

// A layer's echoes and room over its dry notes, and its level.
std::vector<float> finished(bed_layer l, const std::vector<double>& notes) {
    namespace p = synth_parts;
    switch (l) {
    case bed_layer::drone:
        return p::finish_layer(p::room(notes, 0.85, 0.5), layer_rms);
    case bed_layer::bell:
        return p::finish_layer(p::room(p::echo(notes, 37.5, 0.45, 0.6), 0.8, 0.4), layer_rms);
    case bed_layer::pad:
        return p::finish_layer(p::room(notes, 0.7, 0.3), layer_rms);
    case bed_layer::hats:
        return p::finish_layer(p::room(notes, 0.4, 0.15), layer_rms, 4.0);
    case bed_layer::hats_fast:
        return p::finish_layer(notes, layer_rms, 4.0);
    case bed_layer::arp:
        return p::finish_layer(p::room(p::echo(notes, 3 * sixteenth, 0.4, 0.45), 0.6, 0.2),
                               layer_rms);
    case bed_layer::perc:
        return p::finish_layer(p::room(notes, 0.5, 0.2), layer_rms, 4.0);
    case bed_layer::lead:
        return p::finish_layer(p::room(p::echo(notes, 37.5, 0.35, 0.35), 0.75, 0.3), layer_rms);
    default:
        return p::finish_layer(notes, layer_rms);
    }
}

// Layer gains in dB by section (silent, title, phases 1 to 4); off marks a layer not heard.
constexpr double off = -200;
constexpr std::array<std::array<double, 6>, bed_layer_count> gains_db{{
    {off, -3, off, off, off, off},  // drone
    {off, -10, off, off, off, off}, // bell
    {off, off, -6, -6, -5.5, -5.5}, // pad
    {off, off, 1, 1, 1, 1},         // bass
    {off, off, -16, -15, -15, -15}, // hats
    {off, off, off, off, -19, -18}, // hats_fast
    {off, off, off, -10, -10, -9},  // arp
    {off, off, off, off, -5, -4},   // wobble
    {off, off, off, off, off, -15}, // perc
    {off, off, off, off, off, -9},  // lead
}};

// The whole bed of each section, over its layers: a run's sections sit closer under the cues.
constexpr std::array<double, 6> section_db{off, 0, 1.5, 1.8, 1.2, 1.2};

} // namespace

float layer_gain(music_section s, bed_layer l) {
    const double g = gains_db[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)];
    if (g <= off) return 0.0f;
    return static_cast<float>(std::pow(10.0, (g + section_db[static_cast<std::size_t>(s)]) / 20.0));
}

music_bed synthesise_bed() {
    // Every unit generator reads the rate when it is tuned, so set it before building any.
    // One layer after another: STK's generators register themselves in one shared list, and
    // its noise reads the C library's one generator, so none of this may run on two threads.
    stk::Stk::setSampleRate(synth_sample_rate);
    music_bed bed;
    for (std::size_t i = 0; i < bed_layer_count; ++i) {
        const auto l = static_cast<bed_layer>(i);
        bed.layers[i] = finished(l, dry(l));
    }
    return bed;
}

} // namespace gyre
