#pragma once
// The Practice page: the attacks of the pack played, one a row; choosing one practises it,
// every draw of a run giving that attack, as --only-attack does.
#include "core/frame.h"
#include "settings/moves.h"
#include <optional>
#include <string>
#include <vector>

namespace gyre {

/// What the page shows.
struct practice_view {
    std::string pack;                 ///< the pack's name
    std::vector<std::string> attacks; ///< the attacks a run can draw, in the pack's order
    std::optional<std::string> now;   ///< the attack practised now, if any
    int focus = 0;                    ///< the focused row
    int first = 0;                    ///< the first row shown, when there are more than fit
};

/// What a tick of the page asks of the game.
struct practice_answer {
    bool back = false;           ///< the page closes
    std::optional<int> practise; ///< this row's attack is practised
};

/// Rows shown at once; the list scrolls with the focus past them.
inline constexpr int practice_rows_shown = 10;

/// The row under a point of the overlay, if any.
std::optional<int> practice_row_at(const practice_view& v, vec2 p);

/// One tick of the page: up and down (or the pointer) move the focus, a choice (A, Enter or
/// a click) practises the focused attack, a step back (B, Escape) leaves.
practice_answer answer_practice_page(practice_view& v, const menu_moves& m);

/// Draws the page over whatever the frame holds.
void draw_practice_page(const practice_view& v, frame& f);

} // namespace gyre
