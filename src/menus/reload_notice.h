#pragma once
// What the game shows over the paused field when a practised pack was saved with faults: the
// first of them, and that the last good version plays on.
#include "core/frame.h"
#include <string>
#include <vector>

namespace gyre {

/// Draws the notice of a reload refused: the file and its first errors.
void draw_reload_notice(const std::string& file, const std::vector<std::string>& errors, frame& f);

} // namespace gyre
