#pragma once
// Input scripts: a text of timed events that stands in for the keyboard, the mouse, a
// gamepad and the window's focus.
//
//   S key NAME down|up       NAME any key name: left right r c backspace return space
//                            escape f1 a d, "left shift" ...
//   S pointer X Y            the pointer in play-field coordinates
//   S button down|up         the left mouse button
//   S click KIND             the pointer onto the first living KIND, released over it
//                            at step S, having been held in step S-1
//   S pad NAME down|up       a pad button: a b x y back guide start dpup dpdown dpleft
//                            dpright leftshoulder rightshoulder ...
//   S pad axis leftx|lefty V the left stick, -1 to 1
//   S focus lost|gained      the window loses or gets back the keyboard
//
// S counts ticks of the loop from 1, and never decreases; a paused tick counts as one, so
// after a pause the world's step lags behind. `#` starts a comment.
#include "core/input.h"
#include "core/keys.h"
#include "core/kinds.h"
#include "core/result.h"
#include "core/tick_input.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gyre {

class world;

/// One event of a script.
struct script_event {
    /// What the event does.
    enum class type {
        key_down,
        key_up,
        pointer,
        button_down,
        button_up,
        click,
        pad_down,
        pad_up,
        pad_axis,
        focus
    } what;
    std::uint64_t step = 1;                  ///< the tick it takes effect in
    key_code k = keys::none;                 ///< for key events
    vec2 pointer;                            ///< for pointer events
    kind_id kind = kind_id::count;           ///< for clicks
    pad_button button = pad_button::a;       ///< for pad button events
    bool across = true;                      ///< for pad axis events: leftx, or else lefty
    double value = 0;                        ///< for pad axis events
    focus_change focus = focus_change::none; ///< for focus events
};

/// Parses a script's text into its events in step order, reading key names by `names`; the
/// failure names the first bad line as "input script line N: reason".
result<std::vector<script_event>> parse_input_script(const std::string& text,
                                                     const key_names& names);

/// Turns a script into one tick of input at a time.
class script_driver {
  public:
    /// Plays these events.
    explicit script_driver(std::vector<script_event> events);
    /// The input of tick `tick` (from 1, called in order), read against the world as it
    /// stands.
    const tick_input& next(std::uint64_t tick, world& w);

  private:
    std::vector<script_event> events_;
    std::size_t at_ = 0;
    tick_input in_;
    std::vector<key_code> held_;
    std::uint32_t pad_held_ = 0;
    double leftx_ = 0;
    double lefty_ = 0;
    bool button_ = false;
    bool was_button_ = false;
    vec2 pointer_;
};

} // namespace gyre
