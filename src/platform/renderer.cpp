#include "platform/renderer.h"
#include "core/field.h"
#include "platform/world_text.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace gyre {

namespace {

// Artwork covering more display pixels than this is drawn as its outline: for smaller
// pieces the extra corners cost more than the pixels they save.
constexpr double outline_from_area = 64 * 64;

double quad_area(const std::array<vec2, 4>& q) {
    return std::fabs((q[1].x - q[0].x) * (q[3].y - q[0].y) - (q[1].y - q[0].y) * (q[3].x - q[0].x));
}

// SDL's software renderer finds the texel under each pixel of a textured triangle from the
// triangle's area (doubled, in half pixels: four times a display pixel's) times a texel's
// place in the page, in 32 bits. A turned piece of large artwork on a page thousands of
// texels wide overflows it: the sphere at 1920x1080 reads the title's letters, and at
// 2560x1440 pixels beyond the page. Quads are handed to it in tiles this many to a side, each
// small enough for any texel of the page, with room to spare for the rounding of corners.
int software_tiles(double display_area, SDL_Point page) {
    const double texels = std::max(page.x, page.y) + 1.0;
    const double most_area = std::numeric_limits<int>::max() / (8 * texels);
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(display_area / most_area))));
}

} // namespace

frame_renderer::frame_renderer(SDL_Renderer* r, std::filesystem::path assets,
                               std::filesystem::path font)
    : r_(r), assets_(std::move(assets)), font_(std::move(font)) {
    // SDL's own software renderer reads past its textures on some triangle fans, so it draws
    // whole squares; it serves screenshots and machines without a graphics driver, where a
    // frame's time matters less than its being right.
    SDL_RendererInfo info{};
    outlines_ = SDL_GetRendererInfo(r, &info) == 0 && info.name &&
                std::string_view(info.name) != "software";
}

result<void> frame_renderer::resize(int display_w, int display_h) {
    if (display_w == display_w_ && display_h == display_h_ && atlas_.scale() > 0) return {};
    display_w_ = display_w;
    display_h_ = display_h;
    fit_ = screen_fit(view_width, view_height, display_w, display_h);
    // The view's rectangle in whole pixels: the bands beside it stay black to the pixel.
    const int x0 = static_cast<int>(std::lround(fit_.x));
    const int y0 = static_cast<int>(std::lround(fit_.y));
    viewport_ = SDL_Rect{x0, y0, static_cast<int>(std::lround(fit_.x + fit_.width)) - x0,
                         static_cast<int>(std::lround(fit_.y + fit_.height)) - y0};
    banded_ =
        viewport_.x > 0 || viewport_.y > 0 || viewport_.w < display_w || viewport_.h < display_h;
    const double scale = viewport_.w / view_width;
    // Artwork and fonts are drawn anew for the new size, so they stay crisp.
    if (std::fabs(scale - atlas_.scale()) > 1e-9) {
        if (auto built = atlas_.build(r_, assets_ / "art", scale); !built) return built;
        if (auto opened = texts_.open(font_, scale); !opened) return opened;
    }
    return {};
}

void frame_renderer::flush(int page) {
    if (indices_.empty() || page < 0) return;
    SDL_RenderGeometry(r_, atlas_.page(page), vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void frame_renderer::world_pass(const frame& f) {
    const view_spec& v = f.view;
    const double k = viewport_.w / v.width; // display pixels per play-field pixel
    const view_turn turn(v);
    // The texts in the order of the items they stand before.
    text_order_.resize(f.texts.size());
    for (std::size_t i = 0; i < text_order_.size(); ++i) text_order_[i] = i;
    std::stable_sort(text_order_.begin(), text_order_.end(), [&f](std::size_t a, std::size_t b) {
        return f.texts[a].before_item < f.texts[b].before_item;
    });
    std::size_t next_text = 0;
    int page = -1;
    for (std::size_t index = 0; index < f.items.size(); ++index) {
        if (next_text < text_order_.size() &&
            f.texts[text_order_[next_text]].before_item <= index) {
            flush(page);
            for (; next_text < text_order_.size() &&
                   f.texts[text_order_[next_text]].before_item <= index;
                 ++next_text)
                draw_world_text(r_, texts_, f.texts[text_order_[next_text]], v, k);
        }
        const world_item& it = f.items[index];
        if (!it.sprite || it.alpha <= 0) continue;
        const art_region* reg = atlas_.find(it.sprite);
        if (!reg) continue;
        // Much of the field lies beyond the view at any moment: what does not show is not
        // handed to the renderer at all.
        const std::array<vec2, 4> corners = item_corners(turn, it);
        if (outside_view(v, corners)) continue;
        if (reg->page != page) {
            flush(page);
            page = reg->page;
        }
        const auto [u0, u1, v0, v1] = atlas_.uv(*reg, it.subimage);
        const SDL_Color c{channel_byte(it.tint.r), channel_byte(it.tint.g), channel_byte(it.tint.b),
                          channel_byte(it.alpha * 255)};
        const int base = static_cast<int>(vertices_.size());
        if (outlines_ && !reg->outline.empty() && quad_area(corners) * k * k > outline_from_area) {
            // Large round artwork: only its outline, not the transparent corners of its square.
            const vec2 o = corners[0];
            const vec2 across{corners[1].x - o.x, corners[1].y - o.y};
            const vec2 down{corners[3].x - o.x, corners[3].y - o.y};
            for (const vec2 p : reg->outline) {
                const double qx = o.x + across.x * p.x + down.x * p.y;
                const double qy = o.y + across.y * p.x + down.y * p.y;
                vertices_.push_back(SDL_Vertex{
                    SDL_FPoint{static_cast<float>(qx * k), static_cast<float>(qy * k)}, c,
                    SDL_FPoint{static_cast<float>(u0 + (u1 - u0) * p.x),
                               static_cast<float>(v0 + (v1 - v0) * p.y)}});
            }
            for (int i = 1; i + 1 < static_cast<int>(reg->outline.size()); ++i)
                for (int j : {0, i, i + 1}) indices_.push_back(base + j);
            continue;
        }
        // One quad, or a grid of tiles across it for SDL's own software renderer.
        const int n =
            outlines_ ? 1 : software_tiles(quad_area(corners) * k * k, atlas_.page_size(reg->page));
        const vec2 o = corners[0];
        const vec2 across{corners[1].x - o.x, corners[1].y - o.y};
        const vec2 down{corners[3].x - o.x, corners[3].y - o.y};
        for (int row = 0; row <= n; ++row)
            for (int col = 0; col <= n; ++col) {
                const double s = static_cast<double>(col) / n, t = static_cast<double>(row) / n;
                // The corners themselves exactly, so a single quad is the one it always was.
                const vec2 q = col == n && row == 0   ? corners[1]
                               : col == n && row == n ? corners[2]
                               : col == 0 && row == n ? corners[3]
                                                      : vec2{o.x + across.x * s + down.x * t,
                                                             o.y + across.y * s + down.y * t};
                vertices_.push_back(SDL_Vertex{
                    SDL_FPoint{static_cast<float>(q.x * k), static_cast<float>(q.y * k)}, c,
                    SDL_FPoint{static_cast<float>(u0 + (u1 - u0) * s),
                               static_cast<float>(v0 + (v1 - v0) * t)}});
            }
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                const int a = base + row * (n + 1) + col, b = a + 1, d = a + n + 1, e = d + 1;
                for (int i : {a, b, e, a, e, d}) indices_.push_back(i);
            }
    }
    flush(page);

    // The texts that stand over every item.
    for (; next_text < text_order_.size(); ++next_text)
        draw_world_text(r_, texts_, f.texts[text_order_[next_text]], v, k);
}

void frame_renderer::render(const frame& f, std::span<const overlay_item> screen) {
    texts_.next_picture();
    const SDL_Color bg{channel_byte(f.background.r), channel_byte(f.background.g),
                       channel_byte(f.background.b), 255};
    if (banded_) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        // The viewport clips to the view as well as placing it: nothing spills into a band.
        SDL_RenderSetViewport(r_, &viewport_);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(r_, nullptr);
    } else {
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r_);
    }
    if (f.view.width > 0) world_pass(f);
    // The overlay, reading the picture back, or anything drawn after sees the whole display.
    if (banded_) SDL_RenderSetViewport(r_, nullptr);
    // The overlay keeps the turning view's units whatever view the world is shown through.
    overlay_.draw(r_, atlas_, texts_, fit_, view_width, view_height, f.overlay);
    overlay_.draw(r_, atlas_, texts_, fit_, view_width, view_height, screen);
}

} // namespace gyre
