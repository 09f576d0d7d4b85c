#pragma once
// A PNG the program wrote, read back pixel by pixel (for tests that link SDL).
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <memory>

namespace gyre::testing {

/// A picture in memory, every pixel readable.
struct picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s{nullptr, SDL_FreeSurface};
    /// The colour of pixel (x, y), which must lie inside.
    SDL_Color at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 px = 0;
        std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_Color c{};
        SDL_GetRGB(px, s->format, &c.r, &c.g, &c.b);
        return c;
    }
    /// Its width, 0 when it could not be read.
    int w() const { return s ? s->w : 0; }
    /// Its height, 0 when it could not be read.
    int h() const { return s ? s->h : 0; }
};

/// Reads a PNG; the picture is empty when the file cannot be read.
inline picture load_picture(const std::filesystem::path& p) {
    picture out;
    if (SDL_Surface* raw = IMG_Load(p.c_str())) {
        out.s.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0));
        SDL_FreeSurface(raw);
    }
    return out;
}

} // namespace gyre::testing
