#pragma once
// The Packs page: the built-in game, then each pack of the data folder's packs/ with its
// name, author, attacks, where it stands with the survival check and the record in it.
// Choosing a pack that passed plays it; one not yet checked is checked, with a bar.
#include "attacks/pack_library.h"
#include "core/frame.h"
#include "settings/moves.h"
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// What the page shows.
struct packs_view {
    std::vector<pack_entry> rows; ///< the built-in game first, then the folder's packs
    int focus = 0;                ///< the focused row
    int first = 0;                ///< the first row shown, when there are more than fit
    std::string folder;           ///< where the packs live, as the page tells it
    std::string problem;          ///< why the folder could not be listed, if it could not
    std::string note;             ///< a line to the player: why a pack cannot be played yet
};

/// What a tick of the page asks of the game.
struct packs_answer {
    bool back = false;        ///< the page closes
    std::optional<int> play;  ///< this row's pack plays (it passed)
    std::optional<int> check; ///< this row's pack is to be checked (none is kept for it)
};

/// Rows shown at once; the list scrolls with the focus past them.
inline constexpr int packs_rows_shown = 9;

/// The row under a point of the overlay, if any.
std::optional<int> packs_row_at(const packs_view& v, vec2 p);

/// One tick of the page: up and down (or the pointer) move the focus; a choice (A, Enter or
/// a click) plays a passed pack or asks for the check of an unchecked one, and says why any
/// other cannot play; a step back (B, Escape) leaves.
packs_answer answer_packs_page(packs_view& v, const menu_moves& m);

/// Draws the page over whatever the frame holds.
void draw_packs_page(const packs_view& v, frame& f);

} // namespace gyre
