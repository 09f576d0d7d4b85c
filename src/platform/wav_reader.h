#pragma once
// Sounds from WAV files: replacements from the data folder, read by SDL's decoder.
#include "core/result.h"
#include "sound/synth.h"
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gyre {

/// The largest sound file the game reads.
inline constexpr std::size_t largest_sound_file = 32u << 20;
/// The longest sound the game reads, in seconds.
inline constexpr int largest_sound_seconds = 60;
/// The most memory a sound file may decode to before it is made mono.
inline constexpr std::uint64_t largest_decoded_sound = 96u << 20;

/// Reads any WAV SDL can read, converted to mono float at synth_sample_rate: a regular file
/// of at most largest_sound_file bytes and largest_sound_seconds, whose header matches its
/// size; samples that are not finite numbers read as silence.
result<sound_buffer> read_wav(const std::filesystem::path& file, std::string name);

/// The same for a WAV file's bytes in memory.
result<sound_buffer> decode_wav(std::string bytes, std::string name);

/// Replaces each synthesised sound for which `dir/sounds/NAME.wav` exists and is valid; an
/// invalid file is ignored with one warning line on stderr
/// ("gyre: ignoring sounds/NAME.wav: <reason>").
void apply_sound_overrides(std::vector<sound_buffer>& sounds,
                           const std::filesystem::path& data_dir);

} // namespace gyre
