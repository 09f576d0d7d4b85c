#pragma once
// Gathers SDL's keyboard, mouse, gamepad and window events into one tick of input at a time.
#include "core/frame.h"
#include "core/tick_input.h"
#include "platform/sdl_handles.h"
#include "presentation/view.h"
#include <SDL.h>
#include <map>
#include <vector>

namespace gyre {

/// The gamepads plugged in, before the game started or while it runs, through SDL's
/// game-controller layer.
class pad_hub {
  public:
    /// Opens every pad already plugged in (SDL's game-controller subsystem must be open).
    void open_all();
    /// Takes a pad event; true if it was one.
    bool handle(const SDL_Event& e);
    /// The buttons held on any pad, those that went down since the last take, and whether a
    /// pad the player had used was unplugged since then.
    void take(tick_input& in);
    /// A short rumble on every pad that can.
    void rumble();
    /// How many pads are open.
    std::size_t count() const { return pads_.size(); }

  private:
    struct pad {
        controller_ptr handle;
        std::uint32_t held = 0;
        double leftx = 0;
        double lefty = 0;
        bool used = false; // a button pressed or the stick pushed since it was plugged in
    };
    void open(int device_index);
    std::map<SDL_JoystickID, pad> pads_;
    std::uint32_t pressed_ = 0;
    bool lost_ = false;
};

/// Turns events between ticks into the input of the next tick.
class input_collector {
  public:
    /// Takes one event; true if it was the game's input.
    bool handle(const SDL_Event& e);
    /// The input of the next tick, with the pointer mapped through the view and fit shown.
    const tick_input& take(const view_spec& view, const fit_rect& fit, vec2 pointer_px);
    /// The machine stalled (a suspend, a swap storm): the next tick pauses a run, as when the
    /// window loses the focus.
    void machine_stalled() { focus_ = focus_change::lost; }
    /// The gamepads.
    pad_hub& pads() { return pads_; }
    /// Whether the player moved the pointer or the left button before the last take.
    bool pointer_moved() const { return moved_before_take_; }
    /// Puts the mouse where a play-field point shows in the window, through the view and the
    /// fit shown in a display of `display` pixels; the motion that brings it there is not the
    /// player's. A point beyond the window's edge puts it on the edge.
    void put_pointer(SDL_Window* w, const view_spec& view, const fit_rect& fit, SDL_Point display,
                     vec2 field_point);

  private:
    tick_input in_;
    std::vector<key_code> held_;
    std::vector<key_code> pressed_;
    std::vector<key_code> repeated_;
    std::string text_; // typed since the last tick
    pad_hub pads_;
    focus_change focus_ = focus_change::none;
    bool button_ = false;
    bool down_seen_ = false;
    bool was_button_ = false;
    bool moved_ = false;
    bool moved_before_take_ = false;
    // Where the game put the mouse, oldest first, until the motions there come in.
    static constexpr std::size_t most_warps = 8;
    std::vector<SDL_Point> warps_;
};

} // namespace gyre
