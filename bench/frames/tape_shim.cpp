// The frame benchmark's shim, loaded into a program with LD_PRELOAD in front of SDL: it
// changes nothing the program draws, and by the environment it
//
//   GYRE_FRAME_TAPE=FILE           records every call that draws into the window, and every
//                                  texture made for it with its pixels, onto a tape that the
//                                  bare program plays back (frame_tape.h);
//   GYRE_FRAME_DISPLAY_HZ=HZ       makes the window's presents wait for the next refresh of a
//                                  display of that rate, as a display that is waited for does
//                                  (the real present should then not wait: SDL_RENDER_VSYNC=0);
//   GYRE_FRAME_FIRST_PRESENT=FILE  writes the monotonic clock's nanoseconds when the first
//                                  present returned, to time a program's start.
//
// Only the window's renderer is followed: the first made for a window, and its textures.
#include "frames/frame_tape.h"
#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <memory>
#include <unordered_map>

namespace {

using gyre::frames::tape_op;
using gyre::frames::tape_writer;

// SDL's own function of the same name, behind the shim.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// What the shim knows of the program, made at the first call that needs it.
struct shim_state {
    std::unique_ptr<tape_writer> tape;
    double display_hz = 0;
    const char* first_present = nullptr;
    bool presented = false;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<SDL_Texture*, std::uint32_t> textures;
    std::uint32_t next_id = 1;

    shim_state() {
        if (const char* path = std::getenv("GYRE_FRAME_TAPE"); path && *path) {
            tape = std::make_unique<tape_writer>(path);
            if (!tape->ok()) {
                std::fprintf(stderr, "tape shim: cannot write %s\n", path);
                tape.reset();
            }
        }
        if (const char* hz = std::getenv("GYRE_FRAME_DISPLAY_HZ")) display_hz = std::atof(hz);
        first_present = std::getenv("GYRE_FRAME_FIRST_PRESENT");
    }

    // The tape, while the call is the window renderer's.
    tape_writer* taping(SDL_Renderer* r) const {
        return tape && r && r == renderer ? tape.get() : nullptr;
    }
    // The texture's number on the tape, and the tape, while it is the window's.
    tape_writer* taping(SDL_Texture* t, std::uint32_t& id) const {
        if (!tape || !t) return nullptr;
        const auto it = textures.find(t);
        if (it == textures.end()) return nullptr;
        id = it->second;
        return tape.get();
    }
    std::uint32_t id_of(SDL_Texture* t) const {
        const auto it = t ? textures.find(t) : textures.end();
        return it == textures.end() ? 0 : it->second;
    }
};

shim_state& state() {
    static shim_state s;
    return s;
}

// Waits as a present on a display of `hz` does: until its next refresh.
void wait_for_refresh(double hz) {
    const double period = 1e9 / hz;
    const auto now = static_cast<double>(monotonic_ns());
    const double next = (std::floor(now / period) + 1) * period;
    const auto at = static_cast<std::int64_t>(next);
    timespec t{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

} // namespace

extern "C" {

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    static const auto f = real<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer");
    SDL_Renderer* r = f(window, index, flags);
    shim_state& s = state();
    if (r && !s.renderer) {
        s.renderer = r;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        if (s.tape) s.tape->window(w, h);
    }
    return r;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    static const auto f =
        real<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
    SDL_Texture* t = f(renderer, surface);
    shim_state& s = state();
    if (!t || renderer != s.renderer) return t;
    const std::uint32_t id = s.next_id++;
    s.textures[t] = id;
    if (!s.tape) return t;
    // The pixels as the texture holds them: SDL keeps ARGB8888 for the game's surfaces.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return t;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(t, &mode);
    SDL_LockSurface(argb);
    s.tape->texture(id, argb->w, argb->h, argb->pixels, argb->pitch, static_cast<int>(mode));
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return t;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    static const auto f = real<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
    shim_state& s = state();
    std::uint32_t id = 0;
    if (tape_writer* tape = s.taping(texture, id)) tape->drop(id);
    s.textures.erase(texture);
    f(texture);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    static const auto f = real<int (*)(SDL_Texture*, SDL_BlendMode)>("SDL_SetTextureBlendMode");
    std::uint32_t id = 0;
    if (tape_writer* tape = state().taping(texture, id)) tape->blend(id, static_cast<int>(mode));
    return f(texture, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    static const auto f =
        real<int (*)(SDL_Texture*, Uint8, Uint8, Uint8)>("SDL_SetTextureColorMod");
    std::uint32_t id = 0;
    if (tape_writer* tape = state().taping(texture, id))
        tape->modulation(id, false, SDL_Color{r, g, b, 255});
    return f(texture, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
    static const auto f = real<int (*)(SDL_Texture*, Uint8)>("SDL_SetTextureAlphaMod");
    std::uint32_t id = 0;
    if (tape_writer* tape = state().taping(texture, id))
        tape->modulation(id, true, SDL_Color{255, 255, 255, a});
    return f(texture, a);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    static const auto f =
        real<int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)>("SDL_SetRenderDrawColor");
    if (tape_writer* tape = state().taping(renderer)) tape->draw_colour(SDL_Color{r, g, b, a});
    return f(renderer, r, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    static const auto f = real<int (*)(SDL_Renderer*, SDL_BlendMode)>("SDL_SetRenderDrawBlendMode");
    if (tape_writer* tape = state().taping(renderer)) tape->draw_blend(static_cast<int>(mode));
    return f(renderer, mode);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    static const auto f = real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
    if (tape_writer* tape = state().taping(renderer)) tape->clear();
    return f(renderer);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static const auto f = real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
    if (tape_writer* tape = state().taping(renderer)) tape->rect_op(tape_op::fill, rect);
    return f(renderer, rect);
}

int SDL_RenderSetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static const auto f = real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetViewport");
    if (tape_writer* tape = state().taping(renderer)) tape->rect_op(tape_op::viewport, rect);
    return f(renderer, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static const auto f = real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect");
    if (tape_writer* tape = state().taping(renderer)) tape->rect_op(tape_op::clip, rect);
    return f(renderer, rect);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int num_vertices, const int* indices, int num_indices) {
    static const auto f =
        real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
            "SDL_RenderGeometry");
    shim_state& s = state();
    if (tape_writer* tape = s.taping(renderer))
        tape->geometry(s.id_of(texture), vertices, num_vertices, indices, num_indices);
    return f(renderer, texture, vertices, num_vertices, indices, num_indices);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst) {
    static const auto f =
        real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
            "SDL_RenderCopy");
    shim_state& s = state();
    if (tape_writer* tape = s.taping(renderer)) tape->copy(s.id_of(texture), src, dst);
    return f(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_FRect* dst, double angle, const SDL_FPoint* centre,
                      SDL_RendererFlip flip) {
    static const auto f =
        real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                     const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
    shim_state& s = state();
    if (tape_writer* tape = s.taping(renderer))
        tape->copy_turned(s.id_of(texture), src, dst, angle, centre, static_cast<int>(flip));
    return f(renderer, texture, src, dst, angle, centre, flip);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto f = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    shim_state& s = state();
    if (tape_writer* tape = s.taping(renderer)) tape->present();
    f(renderer);
    if (renderer != s.renderer) return;
    if (s.display_hz > 0) wait_for_refresh(s.display_hz);
    if (!s.presented && s.first_present && *s.first_present) {
        if (std::FILE* out = std::fopen(s.first_present, "w")) {
            std::fprintf(out, "%lld\n", static_cast<long long>(monotonic_ns()));
            std::fclose(out);
        }
    }
    s.presented = true;
}

} // extern "C"
