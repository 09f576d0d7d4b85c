#pragma once
// The input of a world, step by step, as the lines of an input script: what a replay holds.
// It counts the world's own steps, not the loop's ticks, so pauses never enter it, and names
// the world's keys, as the player's controls gave them, not the keyboard's:
//
//   S key NAME down|up     NAME one of left right start r c backspace
//   S key NAME hold        held from step S on without counting as a press (a key already
//                          down when the window got the focus back)
//   S pointer X Y          the pointer in play-field coordinates
//   S button down|up       the left mouse button
//   S button release       let go at step S even if step S-1 did not hold it (a click
//                          quicker than a step)
//   S button cancel        up from step S on without counting as let go (a press that a
//                          page over the field took back)
//
// Steps count from 1 and never decrease; events of one step take effect in the order written;
// `#` starts a comment.
#include "core/input.h"
#include "core/result.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// One event of a world's input.
struct replay_event {
    /// What the event does.
    enum class type {
        key_down,
        key_up,
        key_hold,
        pointer,
        button_down,
        button_up,
        button_release,
        button_cancel
    } what = type::pointer;
    std::uint64_t step = 1; ///< the world step it takes effect in
    key k = key::left;      ///< for key events
    vec2 pointer;           ///< for pointer events
    int line = 0;           ///< the line it was read from (0: made, not read)
};

/// The world key of a name, if there is one.
std::optional<key> world_key_from_name(std::string_view name);
/// The name of a world key.
const char* world_key_name(key k);

/// The events of a text in step order; comments and blank lines pass. The failure names the
/// first bad line as "WHAT line N: reason".
result<std::vector<replay_event>> parse_replay_events(const std::string& text,
                                                      const std::string& what = "replay");

/// One event as a line (without its end) that reads back as the same event, a pointer's
/// coordinates to the last bit.
std::string event_line(const replay_event& e);

/// Turns the events back into one input frame per world step.
class frame_driver {
  public:
    /// Plays these events.
    explicit frame_driver(std::vector<replay_event> events) : events_(std::move(events)) {}
    /// The input of world step `step` (called in rising order).
    input_frame next(std::uint64_t step);

  private:
    std::vector<replay_event> events_;
    std::size_t at_ = 0;
    std::uint32_t held_ = 0;
    bool button_ = false;
    bool was_button_ = false;
    vec2 pointer_;
};

} // namespace gyre
