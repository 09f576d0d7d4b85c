#include "platform/screenshot.h"
#include "platform/drawing_kit.h"
#include <SDL_image.h>

namespace gyre {

namespace {

result<void> save_png(SDL_Surface* pixels, const std::filesystem::path& png) {
    if (IMG_SavePNG(pixels, png.c_str()) != 0) return sdl_failure("cannot write " + png.string());
    return {};
}

} // namespace

result<void> write_screenshot(const frame& f, int width, int height,
                              const std::filesystem::path& png) {
    auto kit = open_drawing_kit();
    if (!kit) return failure{kit.error()};
    surface_ptr target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return sdl_failure("cannot make the picture");
    renderer_ptr ren(SDL_CreateSoftwareRenderer(target.get()));
    if (!ren) return sdl_failure("cannot make a renderer");
    {
        auto painter = open_painter(ren.get(), *kit, width, height);
        if (!painter) return failure{painter.error()};
        painter->render(f);
        SDL_RenderPresent(ren.get());
    }
    return save_png(target.get(), png);
}

result<void> save_target(SDL_Renderer* r, int w, int h, const std::filesystem::path& png) {
    surface_ptr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
        return sdl_failure("cannot write " + png.string());
    return save_png(shot.get(), png);
}

} // namespace gyre
