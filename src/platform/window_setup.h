#pragma once
// Opening the window and what it needs: video on a display someone can see, the renderer,
// the painter with its artwork, the audio device and the pads; and what the window learns
// of the display it stands on.
#include "core/ports.h"
#include "core/result.h"
#include "platform/audio.h"
#include "platform/drawing_kit.h"
#include "platform/renderer.h"
#include "platform/sdl_handles.h"
#include "settings/window_place.h"
#include "sound/synth.h"
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace gyre {

/// The window and everything that draws into it, declared in the order they open, so they
/// close in the reverse: the painter's fonts before the font engine, the window before video.
struct window_session {
    sdl_subsystem video;    ///< video and events
    drawing_kit kit;        ///< the artwork's and the font's places, and the font engine
    window_ptr window;      ///< the game's window
    renderer_ptr renderer;  ///< what draws into it
    frame_renderer painter; ///< the game's pictures, drawn with it
    window_place opened;    ///< the place it opened at, within the displays there are
};

/// Opens the window where `place` puts it on the displays there are (in fullscreen on that
/// display if asked), no smaller than the least window, with its renderer and painter; fails
/// with one line when there is no display to show it on or SDL cannot draw.
result<window_session> open_window(bool fullscreen, const window_place& place);

/// The place to keep of the window as it stands, or nothing while it is fullscreen,
/// maximised or minimised, when its size is the desktop's and not the player's.
std::optional<window_place> place_now(SDL_Window* w);

/// Whether the event may have moved or resized the window.
bool window_may_have_moved(const SDL_Event& e);

/// Which display the window is on and the refresh the system reports for it (0: it cannot
/// tell).
struct display_info {
    int index = -1;     ///< SDL's number of the display
    int refresh_hz = 0; ///< as the system reports it
    bool operator==(const display_info&) const = default;
};

/// The display the window stands on now.
display_info display_of(SDL_Window* w);

/// Moved, or into fullscreen: the window may be on another display, of another refresh.
bool display_may_have_changed(const SDL_Event& e);

/// Whether the event is the key that turns fullscreen on or off (F11, Alt+Enter).
bool toggles_fullscreen(const SDL_Event& e);

/// The audio device with the sounds loaded, or nothing: without a device the game plays on
/// silently, after saying so.
std::unique_ptr<sdl_audio> open_audio(std::future<std::vector<sound_buffer>>& sounds);

/// Whether the settings file asks for fullscreen; an unreadable value is reported later, once,
/// when the game reads its options.
bool stored_fullscreen(storage_port& storage);

/// The gamepads' subsystem, when SDL has one; without it the game plays on without pads.
std::optional<sdl_subsystem> open_pads();

} // namespace gyre
