// A bare SDL program to measure the game's frames against, under the same display, with the
// game's window and renderer: it plays back a tape of the game's own frames (every texture,
// every triangle, every text as the game handed them to SDL), frame after frame, looping, for
// a given time. With no tape it is a bare clear and present.
//
//   gyre_bare_frames --seconds S [--tape FILE] [--x LEFT] [--fps-cap HZ] [--frame-log FILE]
//
// It waits for the display's refresh like the game does; SDL_RENDER_VSYNC=0 turns that off.
// `--fps-cap` waits until each frame is due, the simplest cap there is. Its frame log is
// shaped as the game's, `T N F`: milliseconds since the first presented frame, then the
// tape's frame shown (counted from 1; 0 without a tape) and 1.
#include "frames/frame_tape.h"
#include <SDL.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using gyre::frames::tape_op;
using gyre::frames::tape_reader;
using gyre::frames::tape_record;

struct options {
    double seconds = 10;
    std::string tape;
    int x = -1; // the window's left edge; -1: centred, as the game's
    double fps_cap = 0;
    std::string frame_log;
};

bool parse(int argc, char** argv, options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--seconds")
            o.seconds = std::atof(value);
        else if (name == "--tape")
            o.tape = value;
        else if (name == "--x")
            o.x = std::atoi(value);
        else if (name == "--fps-cap")
            o.fps_cap = std::atof(value);
        else if (name == "--frame-log")
            o.frame_log = value;
        else
            return false;
    }
    return argc % 2 == 1 && o.seconds > 0 && o.fps_cap >= 0;
}

struct sdl_quit {
    ~sdl_quit() { SDL_Quit(); }
};

using texture_ptr = std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)>;

// The tape's frames drawn again: its textures by their numbers, and where its frames begin
// again once it has played to its end.
class playback {
  public:
    playback(SDL_Renderer* r, tape_reader& tape) : r_(r), tape_(tape) {}

    // Draws the next frame of the tape, up to its present; false when the tape holds none.
    bool draw_frame() {
        for (int tries = 0; tries < 2; ++tries) {
            while (tape_.next(rec_)) {
                if (rec_.op == tape_op::present) {
                    if (loop_from_ < 0) loop_from_ = tape_.tell();
                    ++frame_;
                    return true;
                }
                apply();
            }
            // At the end: from the second frame again, the textures the frames made let go
            // of, as they are made again.
            if (loop_from_ < 0) return false;
            for (const std::uint32_t id : made_in_frames_) textures_.erase(id);
            made_in_frames_.clear();
            tape_.seek(loop_from_);
            frame_ = 1;
        }
        return false;
    }
    // The tape's frame last drawn, from 1.
    long frame() const { return frame_; }

  private:
    SDL_Texture* texture(std::uint32_t id) const {
        const auto it = textures_.find(id);
        return it == textures_.end() ? nullptr : it->second.get();
    }

    void apply() {
        const tape_record& c = rec_;
        switch (c.op) {
        case tape_op::texture: {
            texture_ptr t(
                SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.w, c.h),
                SDL_DestroyTexture);
            if (!t) return;
            SDL_UpdateTexture(t.get(), nullptr, c.pixels.data(), c.w * 4);
            SDL_SetTextureBlendMode(t.get(), static_cast<SDL_BlendMode>(c.mode));
            textures_.insert_or_assign(c.texture, std::move(t));
            if (loop_from_ >= 0) made_in_frames_.insert(c.texture);
            return;
        }
        case tape_op::drop:
            textures_.erase(c.texture);
            made_in_frames_.erase(c.texture);
            return;
        case tape_op::blend:
            if (SDL_Texture* t = texture(c.texture))
                SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(c.mode));
            return;
        case tape_op::colour_mod:
            if (SDL_Texture* t = texture(c.texture))
                SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
            return;
        case tape_op::alpha_mod:
            if (SDL_Texture* t = texture(c.texture)) SDL_SetTextureAlphaMod(t, c.colour.a);
            return;
        case tape_op::draw_colour:
            SDL_SetRenderDrawColor(r_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            return;
        case tape_op::draw_blend:
            SDL_SetRenderDrawBlendMode(r_, static_cast<SDL_BlendMode>(c.mode));
            return;
        case tape_op::clear:
            SDL_RenderClear(r_);
            return;
        case tape_op::fill:
            SDL_RenderFillRect(r_, c.rect ? &*c.rect : nullptr);
            return;
        case tape_op::viewport:
            SDL_RenderSetViewport(r_, c.rect ? &*c.rect : nullptr);
            return;
        case tape_op::clip:
            SDL_RenderSetClipRect(r_, c.rect ? &*c.rect : nullptr);
            return;
        case tape_op::geometry:
            SDL_RenderGeometry(
                r_, texture(c.texture), c.vertices.data(), static_cast<int>(c.vertices.size()),
                c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
            return;
        case tape_op::copy:
            SDL_RenderCopy(r_, texture(c.texture), c.source ? &*c.source : nullptr,
                           c.rect ? &*c.rect : nullptr);
            return;
        case tape_op::copy_turned:
            SDL_RenderCopyExF(r_, texture(c.texture), c.source ? &*c.source : nullptr,
                              c.frect ? &*c.frect : nullptr, c.angle,
                              c.centre ? &*c.centre : nullptr,
                              static_cast<SDL_RendererFlip>(c.mode));
            return;
        case tape_op::window:
        case tape_op::present:
            return;
        }
    }

    SDL_Renderer* r_;
    tape_reader& tape_;
    tape_record rec_;
    std::map<std::uint32_t, texture_ptr> textures_;
    std::set<std::uint32_t> made_in_frames_; // made after the first frame, still there
    long loop_from_ = -1;                    // where the second frame begins
    long frame_ = 0;
};

// Sleeps until the monotonic clock reads `at` (steady_clock's nanoseconds).
void sleep_until(std::int64_t at) {
    timespec t{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: gyre_bare_frames --seconds S [--tape FILE] [--x LEFT] "
                             "[--fps-cap HZ] [--frame-log FILE]\n");
        return 2;
    }
    std::unique_ptr<tape_reader> tape;
    int width = 1280, height = 720;
    if (!o.tape.empty()) {
        tape = std::make_unique<tape_reader>(o.tape);
        tape_record first;
        if (!tape->ok() || !tape->next(first) || first.op != tape_op::window) {
            std::fprintf(stderr, "gyre_bare_frames: %s is no tape of frames\n", o.tape.c_str());
            return 2;
        }
        width = first.w;
        height = first.h;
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
                         SDL_WINDOWPOS_CENTERED, width, height,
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
    std::optional<playback> play;
    if (tape) play.emplace(r, *tape);
    std::ofstream log;
    if (!o.frame_log.empty()) {
        log.open(o.frame_log);
        if (!log) {
            std::fprintf(stderr, "gyre_bare_frames: cannot write %s\n", o.frame_log.c_str());
            return 2;
        }
    }

    const std::int64_t begin = now_ns();
    const std::int64_t end = begin + static_cast<std::int64_t>(o.seconds * 1e9);
    const auto period = o.fps_cap > 0 ? static_cast<std::int64_t>(1e9 / o.fps_cap) : 0;
    std::int64_t due = begin, first_present = 0;
    bool first = true;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        if (period > 0) {
            // A frame more than a period late starts the schedule again from itself.
            const std::int64_t now = now_ns();
            if (now > due + period) due = now;
            sleep_until(due);
            due += period;
        }
        if (play) {
            if (!play->draw_frame()) {
                std::fprintf(stderr, "gyre_bare_frames: %s holds no frame\n", o.tape.c_str());
                return 2;
            }
        } else {
            SDL_SetRenderDrawColor(r, 60, 30, 90, 255);
            SDL_RenderClear(r);
        }
        SDL_RenderPresent(r);
        const std::int64_t now = now_ns();
        if (first) {
            first_present = now;
            first = false;
        }
        if (log) {
            char line[48];
            std::snprintf(line, sizeof line, "%.3f %ld 1\n",
                          static_cast<double>(now - first_present) / 1e6,
                          play ? play->frame() : 0L);
            log << line;
        }
        if (now >= end) return 0;
    }
}
