#pragma once
// Where the game keeps what it remembers in the settings file: a section and a key each.
namespace gyre {

/// The settings file's section of the record and the sound toggle.
inline constexpr const char* settings_section = "general";
/// The record, in whole seconds.
inline constexpr const char* hiscore_key = "hiscore";
/// The sound toggle: 1 is off.
inline constexpr const char* sound_key = "sound";

/// The section of the options menu's choices, whose keys their rows name (settings/options.h).
inline constexpr const char* options_section = "options";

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
