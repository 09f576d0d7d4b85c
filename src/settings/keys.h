#pragma once
// Where the game keeps what it remembers in the settings file: one section, one key each.
namespace gyre {

/// The settings file's section.
inline constexpr const char* settings_section = "general";
/// The record, in whole seconds.
inline constexpr const char* hiscore_key = "hiscore";
/// The sound toggle: 1 is off.
inline constexpr const char* sound_key = "sound";

} // namespace gyre
