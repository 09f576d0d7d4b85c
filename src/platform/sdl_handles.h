#pragma once
// Owning handles for SDL objects: every one is released exactly once.
#include <SDL.h>
#include <SDL_ttf.h>
#include <memory>

namespace gyre {

/// Deleters for the SDL objects the game holds.
struct sdl_deleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using window_ptr = std::unique_ptr<SDL_Window, sdl_deleter>;     ///< an owned window
using renderer_ptr = std::unique_ptr<SDL_Renderer, sdl_deleter>; ///< an owned renderer
using texture_ptr = std::unique_ptr<SDL_Texture, sdl_deleter>;   ///< an owned texture
using surface_ptr = std::unique_ptr<SDL_Surface, sdl_deleter>;   ///< an owned surface
using font_ptr = std::unique_ptr<TTF_Font, sdl_deleter>;         ///< an owned font

/// Holds an SDL subsystem open for its lifetime.
class sdl_subsystem {
  public:
    /// Initialises the flags; ok() tells whether it worked.
    explicit sdl_subsystem(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
    ~sdl_subsystem() {
        if (ok_) SDL_QuitSubSystem(flags_);
    }
    sdl_subsystem(const sdl_subsystem&) = delete;
    sdl_subsystem& operator=(const sdl_subsystem&) = delete;
    /// Whether the subsystem came up.
    bool ok() const { return ok_; }

  private:
    Uint32 flags_;
    bool ok_;
};

} // namespace gyre
