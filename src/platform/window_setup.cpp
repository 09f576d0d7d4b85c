#include "platform/window_setup.h"
#include "core/warning.h"
#include "platform/art.h"
#include "settings/keys.h"
#include "settings/options.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace gyre {

namespace {

// The desktop entry's name without .desktop: the AppStream component's id.
constexpr const char* desktop_id = "io.github.gyre_game.gyre";

#ifdef __EMSCRIPTEN__
// The window's size at its start in a page: the size its canvas has.
SDL_Point first_window_size() {
    SDL_Point size{1280, 720};
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 &&
        h >= 1)
        size = {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    return size;
}
#endif

void set_icon(SDL_Window* w, const std::filesystem::path& assets) {
    if (auto icon = rasterise_svg(assets / "icon" / "gyre.svg", 128, 128))
        SDL_SetWindowIcon(w, icon->get());
}

// A renderer that waits for the display's refresh, or else whatever SDL can draw with. Frames
// are drawn straight into the window, so it needs no target textures.
result<renderer_ptr> open_window_renderer(SDL_Window* w) {
    renderer_ptr ren(
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!ren) ren.reset(SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE));
    if (!ren) return sdl_failure("cannot make a renderer");
    return ren;
}

// The video drivers that show the game to someone, in SDL's own order of preference: not
// those that draw into nothing, which SDL falls back on when there is no display, and
// Wayland only in a Wayland session, whose library complains on stderr anywhere else.
std::string visible_video_drivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// The usable area of each display, by number.
std::vector<desktop_rect> display_areas() {
    std::vector<desktop_rect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) break;
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Video and events on a display someone can see, or on whatever driver the player chose.
result<sdl_subsystem> open_video() {
    const Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // The screensaver is the desktop's to bring, but while a run or a replay plays, which
    // the window asks for as play goes.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's class on X11 and its app id on Wayland name the desktop entry, so a dock
    // shows the game's own icon and name for it; a class the player set is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktop_id, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktop_id, 0);
    if (const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER); chosen && *chosen) {
        auto video = sdl_subsystem::open(flags);
        if (!video) return failure{"cannot open a window: " + video.error()};
        return video;
    }
    const std::string drivers = visible_video_drivers();
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        if (auto video = sdl_subsystem::open(flags)) return video;
    }
    return failure{"cannot open a window: no display found (DISPLAY names no X server and "
                   "there is no Wayland session); --headless and --screenshot need none"};
}

} // namespace

result<window_session> open_window(bool fullscreen, const window_place& place) {
    auto video = open_video();
    if (!video) return failure{video.error()};
    auto kit = open_drawing_kit();
    if (!kit) return failure{kit.error()};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Where it stood last time, on a display there still is; fullscreen fills that display.
    const auto areas = display_areas();
#ifdef __EMSCRIPTEN__
    // In a page, the size its canvas has, so the artwork is drawn once for it rather than
    // again at the first frame.
    (void)place;
    const SDL_Point size = first_window_size();
    const window_opening at{
        0, desktop_rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y}};
#else
    const window_opening at = open_window_at(place, areas);
#endif
    window_ptr win(SDL_CreateWindow("Gyre", at.rect.x, at.rect.y, at.rect.w, at.rect.h, flags));
    if (!win) return sdl_failure("cannot open a window");
    SDL_SetWindowMinimumSize(win.get(), least_window_width, least_window_height);
    set_icon(win.get(), kit->assets);
    auto ren = open_window_renderer(win.get());
    if (!ren) return failure{ren.error()};
    // The artwork is drawn for the window while the sounds are still being made.
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(ren->get(), &dw, &dh);
    auto painter = open_painter(ren->get(), *kit, std::max(dw, 1), std::max(dh, 1));
    if (!painter) return failure{painter.error()};
    const desktop_rect area =
        areas.empty() ? desktop_rect{} : areas[static_cast<std::size_t>(at.display)];
    return window_session{std::move(*video),   std::move(*kit),
                          std::move(win),      std::move(*ren),
                          std::move(*painter), place_of(at.display, at.rect, area)};
}

std::optional<window_place> place_now(SDL_Window* w) {
    const Uint32 state = SDL_GetWindowFlags(w);
    if (state & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                 SDL_WINDOW_MINIMIZED))
        return std::nullopt;
    const int display = SDL_GetWindowDisplayIndex(w);
    SDL_Rect area{};
    if (display < 0 || (SDL_GetDisplayUsableBounds(display, &area) != 0 &&
                        SDL_GetDisplayBounds(display, &area) != 0))
        return std::nullopt;
    desktop_rect r;
    SDL_GetWindowPosition(w, &r.x, &r.y);
    SDL_GetWindowSize(w, &r.w, &r.h);
    return place_of(display, r, {area.x, area.y, area.w, area.h});
}

bool window_may_have_moved(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
}

display_info display_of(SDL_Window* w) {
    display_info d;
    d.index = SDL_GetWindowDisplayIndex(w);
    SDL_DisplayMode mode{};
    if (d.index >= 0 && SDL_GetCurrentDisplayMode(d.index, &mode) == 0)
        d.refresh_hz = mode.refresh_rate;
    return d;
}

bool display_may_have_changed(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MOVED ||
                                         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                         e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
}

bool toggles_fullscreen(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat &&
           (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)));
}

std::unique_ptr<sdl_audio> open_audio(std::future<std::vector<sound_buffer>>& sounds) {
    // The bed comes later. Named here rather than left to the default argument, which clang
    // 14 compiles for the web into a call it never defines.
    music_bed no_bed;
    auto audio = sdl_audio::open(sounds.valid() ? sounds.get() : std::vector<sound_buffer>{},
                                 std::move(no_bed));
    if (audio) return std::move(*audio);
    warn(audio.error() + "; playing silently");
    return nullptr;
}

bool stored_fullscreen(storage_port& storage) {
    const auto text = storage.read_text(options_section, info(option::fullscreen).key);
    return text && parse_option(option::fullscreen, *text).value_or(0) == 1;
}

std::optional<sdl_subsystem> open_pads() {
    auto pads = sdl_subsystem::open(SDL_INIT_GAMECONTROLLER);
    if (!pads) return std::nullopt;
    return std::move(*pads);
}

} // namespace gyre
