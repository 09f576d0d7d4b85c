#pragma once
// Owning handles for SDL objects and guards for the parts of SDL the game opens: every one is
// released exactly once, in the reverse order of opening.
#include "core/result.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <memory>
#include <string>
#include <utility>

namespace gyre {

/// Deleters for the SDL objects the game holds.
struct sdl_deleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
};

using window_ptr = std::unique_ptr<SDL_Window, sdl_deleter>;     ///< an owned window
using renderer_ptr = std::unique_ptr<SDL_Renderer, sdl_deleter>; ///< an owned renderer
using texture_ptr = std::unique_ptr<SDL_Texture, sdl_deleter>;   ///< an owned texture
using surface_ptr = std::unique_ptr<SDL_Surface, sdl_deleter>;   ///< an owned surface
using font_ptr = std::unique_ptr<TTF_Font, sdl_deleter>;         ///< an owned font
/// An open gamepad.
using controller_ptr = std::unique_ptr<SDL_GameController, sdl_deleter>;

/// A failure that ends with SDL's own reason: "<what>: <SDL_GetError()>".
inline failure sdl_failure(const std::string& what) {
    return failure{what + ": " + SDL_GetError()};
}

/// Holds SDL subsystems (video, events, audio) open for its lifetime.
class sdl_subsystem {
  public:
    /// Starts the subsystems of `flags`; the failure is SDL's reason alone.
    static result<sdl_subsystem> open(Uint32 flags) {
        if (SDL_InitSubSystem(flags) != 0) return failure{SDL_GetError()};
        return sdl_subsystem(flags);
    }
    /// Takes over the subsystems of `other`.
    sdl_subsystem(sdl_subsystem&& other) noexcept : flags_(std::exchange(other.flags_, 0)) {}
    sdl_subsystem& operator=(sdl_subsystem&&) = delete;
    ~sdl_subsystem() {
        if (flags_ != 0) SDL_QuitSubSystem(flags_);
    }

  private:
    explicit sdl_subsystem(Uint32 flags) : flags_(flags) {}
    Uint32 flags_;
};

/// Holds open something of SDL's that has a close function and no handle (SDL_ttf, the
/// mixer's device), and closes it once, when the holder goes.
template <void (*close)()> class held_open {
  public:
    /// Takes charge of what was just opened.
    held_open() = default;
    /// Takes over what `other` held.
    held_open(held_open&& other) noexcept : held_(std::exchange(other.held_, false)) {}
    held_open& operator=(held_open&&) = delete;
    ~held_open() {
        if (held_) close();
    }

  private:
    bool held_ = true;
};

/// SDL_ttf's font engine, open while it is held; the fonts close before it goes.
using font_engine = held_open<TTF_Quit>;

/// Starts the font engine. It counts its openings, so two holders may overlap.
inline result<font_engine> open_font_engine() {
    if (TTF_Init() != 0)
        return failure{std::string("cannot start the font engine: ") + TTF_GetError()};
    return font_engine();
}

} // namespace gyre
