#pragma once
// Input scripts: a text of timed events that stands in for the keyboard and mouse.
//
//   S key NAME down|up   NAME one of left right r c backspace
//   S pointer X Y        the pointer in play-field coordinates
//   S button down|up     the left mouse button
//   S click KIND         the pointer onto the first living KIND, released over it
//                        at step S, having been held in step S-1
//
// Steps count from 1 and never decrease; `#` starts a comment.
#include "core/input.h"
#include "core/kinds.h"
#include "core/result.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

class world;

/// One event of a script.
struct script_event {
    /// What the event does.
    enum class type { key_down, key_up, pointer, button_down, button_up, click } what;
    std::uint64_t step = 1;        ///< the step it takes effect in
    key k = key::left;             ///< for key events
    vec2 pointer;                  ///< for pointer events
    kind_id kind = kind_id::count; ///< for clicks
};

/// Parses a script's text into its events in step order; the failure names the first bad
/// line as "input script line N: reason".
result<std::vector<script_event>> parse_input_script(const std::string& text);

/// The key of a script name, if there is one.
std::optional<key> key_from_name(const std::string& name);

/// Turns a script into one input frame per step.
class script_driver {
  public:
    /// Plays these events.
    explicit script_driver(std::vector<script_event> events);
    /// The input of step `step` (from 1, called in order), read against the world as it stands.
    input_frame next(std::uint64_t step, world& w);

  private:
    std::vector<script_event> events_;
    std::size_t at_ = 0;
    std::uint32_t held_ = 0;
    bool button_ = false;
    bool was_button_ = false;
    vec2 pointer_;
};

} // namespace gyre
