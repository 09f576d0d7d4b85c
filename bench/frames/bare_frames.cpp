// A bare SDL program to measure the game's frames against, under the same display: it clears
// the window, draws a number of textured, tinted, turning quads straight into it in one batch,
// and presents, for a given time. With no quads it is a bare clear and present.
//
//   gyre_bare_frames --seconds S [--quads N] [--quad-size PX] [--x LEFT] [--frame-log FILE]
//
// It waits for the display's refresh like the game does; SDL_RENDER_VSYNC=0 turns that off.
// Its frame log is shaped as the game's, `T STEPS F`: milliseconds since the first presented
// frame, and then 0 and 1, as it runs no steps and draws each frame as it is.
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct options {
    double seconds = 10;
    int quads = 0;
    double quad_size = 32;
    int x = -1; // the window's left edge; -1: centred, as the game's
    std::string frame_log;
};

bool parse(int argc, char** argv, options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--seconds")
            o.seconds = std::atof(value);
        else if (name == "--quads")
            o.quads = std::atoi(value);
        else if (name == "--quad-size")
            o.quad_size = std::atof(value);
        else if (name == "--x")
            o.x = std::atoi(value);
        else if (name == "--frame-log")
            o.frame_log = value;
        else
            return false;
    }
    return argc % 2 == 1 && o.seconds > 0 && o.quads >= 0 && o.quad_size > 0;
}

struct sdl_quit {
    ~sdl_quit() { SDL_Quit(); }
};

// A soft white disc, as the game's artwork is white on transparent.
SDL_Texture* disc(SDL_Renderer* r) {
    constexpr int size = 64;
    std::vector<Uint32> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
            const double a = std::clamp(1.0 - (d - 0.8) / 0.2, 0.0, 1.0);
            pixels[static_cast<std::size_t>(y * size + x)] =
                (static_cast<Uint32>(a * 255) << 24) | 0xffffffu;
        }
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: gyre_bare_frames --seconds S [--quads N] [--quad-size PX] "
                             "[--x LEFT] [--frame-log FILE]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "gyre_bare_frames: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    const sdl_quit quit;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The game's own window and renderer.
    const std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow("bare frames", o.x < 0 ? SDL_WINDOWPOS_CENTERED : o.x,
                         SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    if (!window) {
        std::fprintf(stderr, "gyre_bare_frames: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    const std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
        SDL_DestroyRenderer);
    if (!renderer) {
        std::fprintf(stderr, "gyre_bare_frames: cannot make a renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* r = renderer.get();
    const std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture(disc(r), SDL_DestroyTexture);
    std::ofstream log;
    if (!o.frame_log.empty()) {
        log.open(o.frame_log);
        if (!log) {
            std::fprintf(stderr, "gyre_bare_frames: cannot write %s\n", o.frame_log.c_str());
            return 2;
        }
    }

    int w = 1280, h = 720;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<SDL_Vertex> vertices(static_cast<std::size_t>(o.quads) * 4);
    std::vector<int> indices;
    for (int q = 0; q < o.quads; ++q)
        for (const int k : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + k);

    using clock = std::chrono::steady_clock;
    const auto begin = clock::now();
    const auto end = begin + std::chrono::duration<double>(o.seconds);
    bool first = true;
    clock::time_point first_present;
    for (long frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(r, 60, 30, 90, 255);
        SDL_RenderClear(r);
        if (o.quads > 0) {
            // Each quad turns and drifts on its own, so every frame's vertices are new.
            const double t = static_cast<double>(frame) / 60;
            const double half = o.quad_size / 2;
            for (int q = 0; q < o.quads; ++q) {
                const double cx = std::fmod(q * 97.3 + t * (20 + q % 13), w);
                const double cy = std::fmod(q * 53.1 + t * (15 + q % 7), h);
                const double a = q * 0.7 + t * (1 + q % 3);
                const double c = std::cos(a) * half, s = std::sin(a) * half;
                const SDL_Color tint{static_cast<Uint8>(128 + q % 128), 200,
                                     static_cast<Uint8>(255 - q % 100), 230};
                const double dx[4] = {-c + s, c + s, c - s, -c - s};
                const double dy[4] = {-s - c, s - c, s + c, -s + c};
                const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k)
                    vertices[static_cast<std::size_t>(q * 4 + k)] = SDL_Vertex{
                        SDL_FPoint{static_cast<float>(cx + dx[k]), static_cast<float>(cy + dy[k])},
                        tint, SDL_FPoint{u[k], v[k]}};
            }
            SDL_RenderGeometry(r, texture.get(), vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        SDL_RenderPresent(r);
        const auto now = clock::now();
        if (first) {
            first_present = now;
            first = false;
        }
        if (log) {
            char line[32];
            std::snprintf(line, sizeof line, "%.3f 0 1\n",
                          std::chrono::duration<double, std::milli>(now - first_present).count());
            log << line;
        }
        if (now >= end) return 0;
    }
}
