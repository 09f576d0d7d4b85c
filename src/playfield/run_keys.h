#pragma once
// The keys that act at any moment of a field: R restarts the game, Backspace quits it, C
// toggles invulnerability (cheat mode); a run left by R or Backspace keeps its record.
#include "core/input.h"

namespace gyre {

class world;
class run_record;

/// The keys of the whole game and the invulnerability they toggle.
class run_keys {
  public:
    int cheatmode = 0; ///< 1: contacts end nothing

    /// R and Backspace held: the running run ends with its record kept, and the game
    /// restarts or quits.
    void held(world& w, const input_frame& in, const run_record& record);
    /// C pressed: invulnerability on or off.
    void pressed(const input_frame& in);
};

} // namespace gyre
