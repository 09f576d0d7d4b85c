#pragma once
// Input frames written as the events of a world's input that give the same frames back.
#include "core/input.h"
#include "scripts/frame_script.h"
#include <cstdint>
#include <vector>

namespace gyre {

/// Whether the world can read the pointer of a step: the left button is held in it, is let go
/// in it (a click), or was held in the step before (the drag entity turns the marker once more
/// before it goes). In every other step the pointer reaches nothing.
bool pointer_reaches_world(const input_frame& in, bool button_before);

/// Turns each step's input frame into the events that a frame driver, playing them, turns back
/// into the same frame; a pointer only where the world can read it and it moved.
class frame_recorder {
  public:
    /// Appends the events of the frame of `step` (steps given in rising order) to `out`.
    void record(std::uint64_t step, const input_frame& in, std::vector<replay_event>& out);
    /// Starts again as a driver does: nothing held, the pointer at the origin.
    void reset() { *this = frame_recorder{}; }

  private:
    std::uint32_t held_ = 0;  // the keys the driver holds after the last step
    bool was_button_ = false; // the button of the last frame
    vec2 pointer_;            // the driver's pointer
};

} // namespace gyre
