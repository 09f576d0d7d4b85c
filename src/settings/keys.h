#pragma once
// Where the game keeps what it remembers in the settings file: a section and a key each.
namespace gyre {

/// The settings file's section of the record and the sound toggle.
inline constexpr const char* settings_section = "general";
/// The record, in whole seconds.
inline constexpr const char* hiscore_key = "hiscore";
/// The sound toggle: 1 is off.
inline constexpr const char* sound_key = "sound";

/// The section of the options menu's choices.
inline constexpr const char* options_section = "options";
/// The level of all sound, 0 to 100, under the sound toggle.
inline constexpr const char* volume_key = "volume";
/// The music's level, 0 to 100, under the volume.
inline constexpr const char* music_volume_key = "music_volume";
/// The sound effects' level, 0 to 100, under the volume.
inline constexpr const char* effects_volume_key = "effects_volume";
/// 1: flashes drawn softer and fewer.
inline constexpr const char* reduced_flashing_key = "reduced_flashing";
/// 1: the view stands still with the sphere at its centre.
inline constexpr const char* fixed_view_key = "fixed_view";
/// 1: the window fills the screen.
inline constexpr const char* fullscreen_key = "fullscreen";

/// The section of the window's place: its size, where it stood and on which display.
inline constexpr const char* window_section = "window";
/// The window's width, in the desktop's units.
inline constexpr const char* window_width_key = "width";
/// The window's height, in the desktop's units.
inline constexpr const char* window_height_key = "height";
/// The window's left edge, from the left of its display's usable area.
inline constexpr const char* window_x_key = "x";
/// The window's top edge, from the top of its display's usable area.
inline constexpr const char* window_y_key = "y";
/// The display it stood on, numbered from 0.
inline constexpr const char* window_display_key = "display";

/// The section of the keys the player chose.
inline constexpr const char* controls_section = "controls";

} // namespace gyre
