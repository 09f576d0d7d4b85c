#pragma once
// The menus' pictures in the overlay: the dimmed field, the panel with its rows, the controls
// page's key caps, the countdown that shows where the marker is, and the start key by the hint.
#include "core/frame.h"
#include "core/keys.h"
#include "menus/menu.h"
#include "presentation/pad_glyphs.h"
#include "settings/controls.h"
#include "settings/options.h"
#include <string>

namespace gyre {

class world;

/// What the menus' pictures read.
struct menu_scene {
    const menu& state;           ///< the page, focus and countdown
    const game_options& options; ///< the options' values
    const controls& keys;        ///< the keys of each action
    const key_names& names;      ///< the keys' names
    const world& game;           ///< the field under the menus: the marker, the sound toggle
    prompt_device device = prompt_device::keys; ///< whose prompts the footers and marks show
};

/// Adds the marks that belong with the scene to its overlay: the start key beside the hint,
/// while a run waits to start and no menu is open.
void draw_scene_marks(const menu_scene& s, frame& f);

/// What the menu's first row says: Resume over a paused run, Back on the title.
const char* first_row_label(bool paused);

/// Adds the menus' pictures to the overlay of `f`, over everything else.
void draw_menus(const menu_scene& s, frame& f);

} // namespace gyre
