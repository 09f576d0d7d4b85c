#pragma once
// The named sounds of the game, one row each, and a sound port that records what was played.
// A sound's row is the one place it is made: its name (which the attacks cue and the export
// writes), how the synthesiser makes it, how far it is trimmed, and what it swells the
// sphere's pulse by.
#include "core/ports.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// One beat of the music (144 a minute), in seconds; wobbles and clanks lock to it.
inline constexpr double music_beat = 60.0 / 144.0;

/// Notes of the music's key, F minor, and its neighbours, in Hz.
namespace note {
inline constexpr double e1 = 41.20, g1 = 49.00, c2 = 65.41, d2 = 73.42;
inline constexpr double f2 = 87.31, c3 = 130.81, f3 = 174.61, ab3 = 207.65, c4 = 261.63;
inline constexpr double eb2 = 77.78, bb2 = 116.54, eb3 = 155.56, g3 = 196.00, bb3 = 233.08;
} // namespace note

/// The synthesiser's voices; the growls and the stabs take settings of their own.
enum class sound_voice { kick, snare, muffled_bass, screech, hydraulics, growl, chord_stab };

/// What makes one wobble-bass growl differ from the others.
struct growl_recipe {
    double seconds = 0;            ///< length
    double pitch_hz = 0;           ///< fundamental of the bass
    double detune_cents = 0;       ///< spread of the two saws
    double square_mix = 0;         ///< 0 all saw, 1 all square
    double sub_level = 0;          ///< sine under the bass at its pitch
    double wobble_hz = 0;          ///< filter wobble rate at the start
    double wobble_end_hz = 0;      ///< wobble rate at the end (it ramps)
    double cutoff_low_hz = 0;      ///< filter cutoff with the wobble closed
    double cutoff_high_hz = 0;     ///< filter cutoff with the wobble open
    double resonance = 0;          ///< filter quality
    double drive = 0;              ///< saturation after the filter
    double formant_hz = 0;         ///< centre of a vowel-like band that follows the wobble; 0 none
    double pitch_drop_octaves = 0; ///< how far the pitch falls over the sound
};

/// A chord stab's notes (Hz), length and brightness (how far its filter opens).
struct stab_recipe {
    std::array<double, 5> notes{}; ///< the chord
    double seconds = 0;            ///< length
    double brightness = 0;         ///< filter opening
};

/// How a sound swells the sphere's pulse when it is cued.
enum class sound_swell { none, beat, stab };

/// One sound: everything the game makes of it.
struct sound_row {
    std::string_view name;                 ///< as the attacks cue it and the export writes it
    sound_voice voice = sound_voice::kick; ///< how the synthesiser makes it
    double trim_db = 0;                    ///< how far it is turned from its normalised peak
    sound_swell swell = sound_swell::none; ///< what a cue of it does to the sphere's pulse
    growl_recipe growl{};                  ///< for a growl
    stab_recipe stab{};                    ///< for a chord stab
};

/// Every sound the attacks cue, one row each. Growls: wobbles locked to the beat (1/8 =
/// 4.8 Hz, 1/8 triplets = 7.2 Hz, 1/16 = 9.6 Hz); growl fields: seconds, pitch, detune,
/// square, sub, wobble from/to, cutoff low/high, resonance, drive, formant, pitch drop. The
/// trims make them all sound about equally loud: the dense growls and the screech come
/// down, the thin hits go up a little.
inline constexpr std::array<sound_row, 12> sound_rows{{
    {"kick", sound_voice::kick, 1.0, sound_swell::beat},
    {"snare", sound_voice::snare, 0.0},
    {"dubstep_growl_short",
     sound_voice::growl,
     -1.0,
     sound_swell::none,
     {0.3, note::f2, 16, 0.3, 0.25, 1 / 0.3, 1 / 0.3, 200, 3500, 6.0, 3.0, 900, 0.5}},
    {"dubstep_growl_1",
     sound_voice::growl,
     0.0,
     sound_swell::none,
     {3 * music_beat, note::e1, 12, 0.0, 0.3, 2 / music_beat, 2 / music_beat, 110, 1900, 6.0, 2.2,
      0, 0}},
    {"dubstep_growl_3",
     sound_voice::growl,
     -1.8,
     sound_swell::none,
     {2 * music_beat, note::g1, 20, 0.8, 0.25, 3 / music_beat, 3 / music_beat, 150, 3200, 8.0, 3.6,
      0, 0}},
    {"dubstep_growl_4",
     sound_voice::growl,
     0.5,
     sound_swell::none,
     {3.5 * music_beat, note::c2, 9, 0.3, 0.3, 1 / music_beat, 4 / music_beat, 120, 1500, 4.0, 1.8,
      750, 0}},
    {"dubstep_growl_5",
     sound_voice::growl,
     -2.6,
     sound_swell::none,
     {2.5 * music_beat, note::d2, 25, 0.5, 0.2, 4 / music_beat, 4 / music_beat, 350, 4800, 7.0, 4.2,
      1400, 0.15}},
    {"long_screech_2", sound_voice::screech, -2.6},
    {"machine_hydraulics", sound_voice::hydraulics, 0.0},
    {"drop_stab_1",
     sound_voice::chord_stab,
     3.0,
     sound_swell::stab,
     {},
     {{note::f2, note::c3, note::f3, note::ab3, note::c4}, 2 * music_beat, 1.8}},
    {"drop_stab_2",
     sound_voice::chord_stab,
     2.0,
     sound_swell::stab,
     {},
     {{note::eb2, note::bb2, note::eb3, note::g3, note::bb3}, 1.75 * music_beat, 1.4}},
    {"muffled_bass_1", sound_voice::muffled_bass, 1.5, sound_swell::beat},
}};

/// Every sound's name, in the order of the rows.
inline constexpr std::array<std::string_view, sound_rows.size()> sound_names = [] {
    std::array<std::string_view, sound_rows.size()> names{};
    for (std::size_t i = 0; i < sound_rows.size(); ++i) names[i] = sound_rows[i].name;
    return names;
}();

/// The row of the sound of that name, or null.
constexpr const sound_row* sound_row_of(std::string_view name) {
    for (const sound_row& r : sound_rows)
        if (r.name == name) return &r;
    return nullptr;
}

/// What a row leaves out that the game needs of it, empty for a complete row: a name, and
/// the settings of a growl or a stab.
constexpr std::string_view sound_row_gap(const sound_row& r) {
    if (r.name.empty()) return "a sound without a name";
    if (r.voice == sound_voice::growl && !(r.growl.seconds > 0 && r.growl.pitch_hz > 0))
        return "a growl without its length and pitch";
    if (r.voice == sound_voice::chord_stab &&
        !(r.stab.seconds > 0 && r.stab.notes[0] > 0 && r.stab.notes.back() > 0))
        return "a chord stab without its notes and length";
    return {};
}

// Every row is complete and no two share a name.
static_assert([] {
    for (std::size_t i = 0; i < sound_rows.size(); ++i) {
        if (!sound_row_gap(sound_rows[i]).empty()) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (sound_rows[j].name == sound_rows[i].name) return false;
    }
    return true;
}());

/// Whether name is one of the game's sounds.
inline bool is_sound_name(std::string_view name) {
    for (auto n : sound_names)
        if (n == name) return true;
    return false;
}

/// One cue as it was played: the step, the sound and the master volume then.
struct sound_event {
    std::uint64_t step = 0; ///< step in which it was played (from 1)
    std::string name;       ///< which sound
    double volume = 1;      ///< master volume at that moment
};

/// Records every cue and the master volume, for traces and offline renders; it
/// can pass the calls on to a real port.
class recording_sound final : public sound_port {
  public:
    /// Records, and forwards to `next` when given.
    explicit recording_sound(sound_port* next = nullptr) : next_(next) {}
    void play(std::string_view name) override {
        // The strings of earlier steps are reused, so a busy run allocates nothing here.
        if (step_count_ < step_names_.size())
            step_names_[step_count_].assign(name);
        else
            step_names_.emplace_back(name);
        ++step_count_;
        if (keep_log_) log_.push_back({step_, std::string(name), volume_});
        if (next_) next_->play(name);
    }
    void set_master_volume(double v) override {
        volume_ = v;
        if (next_) next_->set_master_volume(v);
    }
    void set_music_volume(double v) override {
        music_volume_ = v;
        if (next_) next_->set_music_volume(v);
    }
    void set_effects_volume(double v) override {
        effects_volume_ = v;
        if (next_) next_->set_effects_volume(v);
    }
    /// Starts a new step: the per-step list empties.
    void begin_step(std::uint64_t step) {
        step_ = step;
        step_count_ = 0;
    }
    /// Keeps every event for an offline render.
    void keep_log(bool on) { keep_log_ = on; }
    /// Names played in the current step, in order.
    std::vector<std::string> step_names() const {
        return {step_names_.begin(),
                step_names_.begin() + static_cast<std::ptrdiff_t>(step_count_)};
    }
    /// How many names were played in the current step.
    std::size_t step_count() const { return step_count_; }
    /// The i-th name played in the current step (i < step_count()).
    const std::string& step_name(std::size_t i) const { return step_names_[i]; }
    /// Every event, when the log is kept.
    const std::vector<sound_event>& log() const { return log_; }
    /// The master volume.
    double master_volume() const { return volume_; }
    /// The music bed's volume under the master volume.
    double music_volume() const { return music_volume_; }
    /// The effects' volume under the master volume.
    double effects_volume() const { return effects_volume_; }

  private:
    sound_port* next_;
    std::uint64_t step_ = 0;
    double volume_ = 1;
    double music_volume_ = 1;
    double effects_volume_ = 1;
    bool keep_log_ = false;
    std::vector<std::string> step_names_; // the first step_count_ are this step's
    std::size_t step_count_ = 0;
    std::vector<sound_event> log_;
};

} // namespace gyre
