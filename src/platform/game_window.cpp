#include "platform/game_window.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/input_collector.h"
#include "platform/paths.h"
#include "platform/renderer.h"
#include "platform/sdl_handles.h"
#include "presentation/blend.h"
#include "presentation/field.h"
#include "title/launch_field.h"
#include "title/settings_file.h"
#include <SDL_image.h>
#include <chrono>
#include <cmath>
#include <iostream>

namespace gyre {

namespace {

// Seeds from the clock unless the command line fixed one.
class clock_seed final : public seed_port {
  public:
    explicit clock_seed(std::optional<std::uint64_t> fixed) : fixed_(fixed) {}
    std::uint64_t seed() override {
        if (fixed_) return *fixed_;
        return static_cast<std::uint64_t>(
                   std::chrono::system_clock::now().time_since_epoch().count()) ^
               SDL_GetPerformanceCounter();
    }

  private:
    std::optional<std::uint64_t> fixed_;
};

int fail(const std::string& what) {
    std::cerr << "gyre: " << what << "\n";
    return 1;
}

// The step period snaps onto whole refreshes of a steady display, so a 60 Hz
// display runs exactly one step per frame, never two and never none.
double snapped(double delta, double step) {
    for (int n = 1; n <= 4; ++n)
        if (std::fabs(delta - n * step) < 0.0008) return n * step;
    return delta;
}

bool save_target(SDL_Renderer* r, int w, int h, const std::filesystem::path& png,
                 std::string& error) {
    surface_ptr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) !=
            0 ||
        IMG_SavePNG(shot.get(), png.c_str()) != 0) {
        error = std::string("cannot write ") + png.string() + ": " + SDL_GetError();
        return false;
    }
    return true;
}

// Whether the window's display refreshes faster than the game steps: then the pictures
// between steps glide from one step to the next. At 60 Hz every refresh shows a fresh step,
// and gliding would only show it late.
bool refreshes_faster_than_steps(SDL_Window* w) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(w);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    return mode.refresh_rate > steps_per_second * 1.1;
}

void set_icon(SDL_Window* w, const std::filesystem::path& assets) {
    std::string ignored;
    if (surface_ptr icon = rasterise_svg(assets / "icon" / "gyre.svg", 128, 128, ignored))
        SDL_SetWindowIcon(w, icon.get());
}

} // namespace

int run_window(window_options o) {
    sdl_subsystem video(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!video.ok()) return fail(std::string("cannot open a window: ") + SDL_GetError());
    if (TTF_Init() != 0)
        return fail(std::string("cannot start the font engine: ") + TTF_GetError());
    const auto assets = find_assets();
    if (!assets) return fail("cannot find the game's artwork (assets/art)");
    const auto font = find_bold_font();
    if (!font) return fail("cannot find a bold font (install fonts-dejavu-core)");

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ptr win(
        SDL_CreateWindow("Gyre", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags));
    if (!win) return fail(std::string("cannot open a window: ") + SDL_GetError());
    set_icon(win.get(), *assets);
    renderer_ptr ren(SDL_CreateRenderer(win.get(), -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                            SDL_RENDERER_TARGETTEXTURE));
    if (!ren)
        ren.reset(
            SDL_CreateRenderer(win.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!ren) return fail(std::string("cannot make a renderer: ") + SDL_GetError());

    // The artwork is drawn for the window while the sounds are still being made.
    frame_renderer painter(ren.get(), *assets, *font);
    std::string error;
    {
        int dw = 0, dh = 0;
        SDL_GetRendererOutputSize(ren.get(), &dw, &dh);
        if (!painter.resize(std::max(dw, 1), std::max(dh, 1), error)) return fail(error);
    }

    // Without an audio device the game plays on silently; opening it said so already.
    const auto audio =
        sdl_audio::open(o.sounds.valid() ? o.sounds.get() : std::vector<sound_buffer>{});
    silent_sound silence;
    sound_port& sound = audio ? static_cast<sound_port&>(*audio) : silence;
    settings_file storage(o.data_dir);
    clock_seed seeds(o.seed);
    world w(services{sound, storage, seeds}, launch_field(o.only_attack));
    w.start();

    input_collector input;
    const double step_seconds = 1.0 / steps_per_second;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    double pending = step_seconds; // the first frame runs the first step at once
    bool fullscreen = o.fullscreen;
    bool glide = refreshes_faster_than_steps(win.get());
    frame before = w.picture(), shown;

    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
            // Moved to another display, or into fullscreen: its refresh may differ. A glide
            // that starts now starts from the newest step, not from a long-gone one.
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MOVED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
                const bool was = glide;
                glide = refreshes_faster_than_steps(win.get());
                if (glide && !was) before = w.picture();
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(win.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                continue;
            }
            input.handle(e);
        }
        int dw = 0, dh = 0;
        SDL_GetRendererOutputSize(ren.get(), &dw, &dh);
        if (!painter.resize(std::max(dw, 1), std::max(dh, 1), error)) return fail(error);

        const Uint64 now = SDL_GetPerformanceCounter();
        pending += snapped(static_cast<double>(now - previous) / freq, step_seconds);
        previous = now;
        // Catch up at most a few steps after a stall, never spiralling.
        constexpr int most_steps = 5;
        int steps = 0;
        while (pending >= step_seconds - 1e-6 && steps < most_steps) {
            int mx = 0, my = 0, ww = 1, wh = 1;
            SDL_GetMouseState(&mx, &my);
            SDL_GetWindowSize(win.get(), &ww, &wh);
            const vec2 px{mx * static_cast<double>(dw) / ww, my * static_cast<double>(dh) / wh};
            if (glide) before = w.picture();
            w.step(input.take(w.picture().view, painter.fit(), px));
            if (w.quit_requested()) return 0;
            pending -= step_seconds;
            ++steps;
        }
        if (steps == most_steps) pending = std::min(pending, step_seconds);

        if (glide) {
            // The time not yet stepped says how far towards the newest step to show.
            blend_frames(before, w.picture(), pending / step_seconds, shown);
            painter.render(shown);
        } else {
            painter.render(w.picture());
        }
        if (o.exit_after_steps && w.step_number() >= o.exit_after_steps) {
            if (!o.window_shot.empty() && !save_target(ren.get(), dw, dh, o.window_shot, error))
                return fail(error);
            return 0;
        }
        SDL_RenderPresent(ren.get());
    }
}

int write_screenshot(const frame& f, int width, int height, const std::filesystem::path& png) {
    if (TTF_Init() != 0)
        return fail(std::string("cannot start the font engine: ") + TTF_GetError());
    const auto assets = find_assets();
    if (!assets) return fail("cannot find the game's artwork (assets/art)");
    const auto font = find_bold_font();
    if (!font) return fail("cannot find a bold font (install fonts-dejavu-core)");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    surface_ptr target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return fail(std::string("cannot make the picture: ") + SDL_GetError());
    renderer_ptr ren(SDL_CreateSoftwareRenderer(target.get()));
    if (!ren) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    std::string error;
    {
        frame_renderer painter(ren.get(), *assets, *font);
        if (!painter.resize(width, height, error)) return fail(error);
        painter.render(f);
        SDL_RenderPresent(ren.get());
    }
    if (IMG_SavePNG(target.get(), png.c_str()) != 0)
        return fail("cannot write " + png.string() + ": " + IMG_GetError());
    return 0;
}

} // namespace gyre
