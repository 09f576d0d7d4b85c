#pragma once
// The synthesised sounds and music bed kept between starts: making them takes most of a
// second of a core, so the first start writes them into the cache folder and later ones read
// them back. A copy counts only when it was written by the same build (its version and the
// recipe of its sound) and is whole; any other is made again and replaced.
#include "sound/synth.h"
#include "sound/synth_music.h"
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// The bed's file in the cache folder.
inline constexpr std::string_view bed_cache_name = "music-bed.cache";
/// The sounds' file in the cache folder.
inline constexpr std::string_view sounds_cache_name = "sounds.cache";

/// The bytes of a kept bed, marked with `key`.
std::string encode_bed(const music_bed& bed, const std::string& key);

/// The bed of bytes encode_bed wrote with the same `key`; nothing for any other key, a
/// different number or length of layers, or bytes cut short or run over.
std::optional<music_bed> decode_bed(std::string_view bytes, const std::string& key);

/// The bytes of kept sounds, marked with `key`.
std::string encode_sounds(const std::vector<sound_buffer>& sounds, const std::string& key);

/// The sounds of bytes encode_sounds wrote with the same `key`; nothing for any other key or
/// for bytes that do not hold whole sounds and end with the last.
std::optional<std::vector<sound_buffer>> decode_sounds(std::string_view bytes,
                                                       const std::string& key);

/// The bed kept in `folder` under `key`, or else the one `make` makes, written there for the
/// next start (the folder made if missing; a folder that cannot be written is left alone,
/// the bed played all the same). No folder: made, not kept.
music_bed cached_bed(const std::optional<std::filesystem::path>& folder, const std::string& key,
                     const std::function<music_bed()>& make = synthesise_bed);

/// The sounds kept in `folder` under `key`, or else the ones `make` makes, kept as the bed is.
std::vector<sound_buffer> cached_sounds(const std::optional<std::filesystem::path>& folder,
                                        const std::string& key,
                                        const std::function<std::vector<sound_buffer>()>& make);

} // namespace gyre
