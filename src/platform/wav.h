#pragma once
// Sounds to and from WAV files: replacements from the data folder, exports and offline mixes.
#include "core/result.h"
#include "core/sounds.h"
#include "platform/synth.h"
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gyre {

/// The bytes of a 16-bit mono PCM WAV file of `s`, samples clamped to [-1, 1].
std::vector<std::uint8_t> encode_wav(const sound_buffer& s);

/// Writes a sound as 16-bit mono WAV.
result<void> write_wav(const std::filesystem::path& file, const sound_buffer& s);

/// Reads any WAV SDL can read, converted to mono float at synth_sample_rate.
result<sound_buffer> read_wav(const std::filesystem::path& file, std::string name);

/// Replaces each synthesised sound for which `dir/sounds/NAME.wav` exists and is valid; an
/// invalid file is ignored with one warning line on stderr
/// ("gyre: ignoring sounds/NAME.wav: <reason>").
void apply_sound_overrides(std::vector<sound_buffer>& sounds,
                           const std::filesystem::path& data_dir);

/// Mixes the cues of a run offline into `total_steps` steps of 16-bit mono WAV: each event
/// starts at sample round((step - 1) / 60 * rate), scaled by its volume like a live voice
/// (full scale x master volume), summed and carried under full scale by soft_limit; a sound still
/// ringing at the end is cut there. The same events give the same bytes.
result<void> render_audio(const std::filesystem::path& file, const std::vector<sound_event>& events,
                          const std::vector<sound_buffer>& sounds, std::uint64_t total_steps);

/// Writes the twelve sounds as DIR/NAME.wav, creating DIR.
result<void> export_sounds(const std::filesystem::path& dir,
                           const std::vector<sound_buffer>& sounds);

} // namespace gyre
