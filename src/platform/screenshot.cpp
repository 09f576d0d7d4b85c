/*
 * Turns a frame, or the pixels a renderer holds now, into a PNG file. Both routes end with an
 * ARGB8888 surface handed to save_png, which encodes it in memory and opens the file only once
 * that has worked. The size check stands apart: write_screenshot does not run it, so a caller who
 * wants its message asks first.
 */
#include "platform/screenshot.h"
#include "core/field.h"
#include "core/files.h"
#include "platform/drawing_kit.h"
#include "presentation/view.h"
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace gyre {

namespace {

// An SDL stream that collects what is written to it, so the PNG can go to its file through a
// writer that checks every byte.
class memory_sink {
  public:
    // The stream keeps the address of bytes_, so the sink must stay where it was built. If SDL
    // gives no stream, get() is null and save_png reports it.
    memory_sink() : rw_(SDL_AllocRW()) {
        if (!rw_) return;
        rw_->type = SDL_RWOPS_UNKNOWN;
        rw_->hidden.unknown.data1 = &bytes_;
        rw_->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(of(rw).size()); };
        rw_->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
            // Only where it stands is asked for; the encoder writes straight through.
            if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(of(rw).size());
            return SDL_SetError("a PNG being made cannot be rewound");
        };
        rw_->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        // SDL expects the number of objects written, not bytes: size 4 and count 10 append 40
        // bytes and return 10.
        rw_->write = [](SDL_RWops* rw, const void* p, size_t size, size_t count) -> size_t {
            of(rw).append(static_cast<const char*>(p), size * count);
            return count;
        };
        rw_->close = [](SDL_RWops*) { return 0; };
    }
    // SDL_FreeRW releases the stream's structure without calling close, which is why close above
    // has nothing to free.
    ~memory_sink() {
        if (rw_) SDL_FreeRW(rw_);
    }
    memory_sink(const memory_sink&) = delete;
    memory_sink& operator=(const memory_sink&) = delete;

    SDL_RWops* get() const { return rw_; }
    const std::string& bytes() const { return bytes_; }

  private:
    static std::string& of(SDL_RWops* rw) {
        return *static_cast<std::string*>(rw->hidden.unknown.data1);
    }
    SDL_RWops* rw_;
    std::string bytes_;
};

result<void> save_png(SDL_Surface* pixels, const std::filesystem::path& png) {
    memory_sink encoded;
    // The 0 tells SDL_image not to close the stream, which stays the sink's to free.
    if (!encoded.get() || IMG_SavePNG_RW(pixels, encoded.get(), 0) != 0)
        return sdl_failure("cannot write " + png.string());
    auto out = output_file::open(png);
    if (!out) return failure{out.error()};
    out->write(encoded.bytes());
    return out->finish();
}

} // namespace

result<void> check_screenshot_size(int width, int height) {
    int most_w = largest_offscreen_field, most_h = largest_offscreen_field;
    // A one-pixel renderer is enough to ask for the texture limits; if it cannot be made, the
    // built-in limit stands alone.
    surface_ptr probe(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer_ptr ren(probe ? SDL_CreateSoftwareRenderer(probe.get()) : nullptr);
    SDL_RendererInfo info{};
    if (ren && SDL_GetRendererInfo(ren.get(), &info) == 0) {
        // 0: the renderer sets no limit of its own.
        if (info.max_texture_width > 0) most_w = std::min(most_w, info.max_texture_width);
        if (info.max_texture_height > 0) most_h = std::min(most_h, info.max_texture_height);
    }
    // The field is measured, not the whole picture, so bands may go past the limit. Rounding up
    // refuses a side of 8192.3, which needs 8193 pixels.
    const fit_rect fit = screen_fit(view_width, view_height, width, height);
    if (std::ceil(fit.width) <= most_w && std::ceil(fit.height) <= most_h) return {};
    // The largest field of the view's shape within both limits.
    const fit_rect most = screen_fit(view_width, view_height, most_w, most_h);
    // The casts round down, so the suggested size stays within both limits.
    const auto largest = std::to_string(static_cast<int>(most.width)) + "x" +
                         std::to_string(static_cast<int>(most.height));
    return failure{"--size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is more than the offscreen renderer can draw: the field in the picture "
                   "can be at most " +
                   largest + " (for example --size " + largest + ")"};
}

// Declaration order matters: the renderer draws into target's pixels, so it is destroyed before
// target, and the kit outlasts both. The inner block ends the painter while its renderer still
// lives.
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
        // SDL may queue drawing commands; presenting carries them out, so the surface is complete
        // before it is saved.
        SDL_RenderPresent(ren.get());
    }
    return save_png(target.get(), png);
}

// The null rectangle reads the whole target, so w and h must match its size. For a window, call
// this before presenting, since the back buffer is undefined afterwards.
result<void> save_target(SDL_Renderer* r, int w, int h, const std::filesystem::path& png) {
    surface_ptr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
        return sdl_failure("cannot write " + png.string());
    return save_png(shot.get(), png);
}

} // namespace gyre
