#include "platform/renderer.h"
#include "core/field.h"
#include "platform/world_text.h"
#include <algorithm>
#include <cmath>

namespace gyre {

frame_renderer::frame_renderer(SDL_Renderer* r, std::filesystem::path assets,
                               std::filesystem::path font)
    : r_(r), assets_(std::move(assets)), font_(std::move(font)) {}

result<void> frame_renderer::resize(int display_w, int display_h) {
    if (display_w == display_w_ && display_h == display_h_ && view_image_) return {};
    display_w_ = display_w;
    display_h_ = display_h;
    fit_ = screen_fit(view_width, view_height, display_w, display_h);
    const int w = std::max(1, static_cast<int>(std::ceil(fit_.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(fit_.height)));
    const double scale = w / view_width;
    // Artwork and fonts are drawn anew for the new size, so they stay crisp.
    if (std::fabs(scale - atlas_.scale()) > 1e-9) {
        if (auto built = atlas_.build(r_, assets_ / "art", scale); !built) return built;
        if (auto opened = texts_.open(font_, scale); !opened) return opened;
    }
    if (w != image_w_ || h != image_h_ || !view_image_) {
        view_image_.reset(
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!view_image_) return sdl_failure("cannot make the view image");
        image_w_ = w;
        image_h_ = h;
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
    const double k = image_w_ / v.width; // view-image pixels per play-field pixel
    const double vc = std::cos(rad(v.angle)), vs = std::sin(rad(v.angle));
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
        if (reg->page != page) {
            flush(page);
            page = reg->page;
        }
        const sprite_info& s = *it.sprite;
        // The quad's corners: turned by the item's heading, then by the view.
        const double ic = std::cos(rad(it.angle)), is = std::sin(rad(it.angle));
        const double lx[2] = {-s.origin_x * it.scale_x, (s.width - s.origin_x) * it.scale_x};
        const double ly[2] = {-s.origin_y * it.scale_y, (s.height - s.origin_y) * it.scale_y};
        const SDL_Point size = atlas_.page_size(page);
        const double sub_w = reg->rect.w / reg->subimages;
        const int sub = std::clamp(it.subimage, 0, reg->subimages - 1);
        const float u0 = static_cast<float>((reg->rect.x + sub * sub_w) / size.x);
        const float u1 = static_cast<float>((reg->rect.x + (sub + 1) * sub_w) / size.x);
        const float v0 = static_cast<float>(reg->rect.y / size.y);
        const float v1 = static_cast<float>((reg->rect.y + reg->rect.h) / size.y);
        const SDL_Color c{channel_byte(it.tint.r), channel_byte(it.tint.g), channel_byte(it.tint.b),
                          channel_byte(it.alpha * 255)};
        const int base = static_cast<int>(vertices_.size());
        const float us[4] = {u0, u1, u1, u0};
        const float vs4[4] = {v0, v0, v1, v1};
        const int cx[4] = {0, 1, 1, 0};
        const int cy[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const double px = lx[cx[i]], py = ly[cy[i]];
            const double fx = it.pos.x + px * ic + py * is - v.centre.x;
            const double fy = it.pos.y - px * is + py * ic - v.centre.y;
            const double qx = (fx * vc + fy * vs + v.width / 2) * k;
            const double qy = (-fx * vs + fy * vc + v.height / 2) * k;
            vertices_.push_back(
                SDL_Vertex{SDL_FPoint{static_cast<float>(qx), static_cast<float>(qy)}, c,
                           SDL_FPoint{us[i], vs4[i]}});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    flush(page);

    // The texts that stand over every item.
    for (; next_text < text_order_.size(); ++next_text)
        draw_world_text(r_, texts_, f.texts[text_order_[next_text]], v, k);
}

void frame_renderer::render(const frame& f, std::span<const overlay_item> screen) {
    texts_.next_picture();
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, view_image_.get());
    SDL_SetRenderDrawColor(r_, channel_byte(f.background.r), channel_byte(f.background.g),
                           channel_byte(f.background.b), 255);
    SDL_RenderClear(r_);
    if (f.view.width > 0) world_pass(f);
    SDL_SetRenderTarget(r_, previous);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    const SDL_FRect dst{static_cast<float>(fit_.x), static_cast<float>(fit_.y),
                        static_cast<float>(fit_.width), static_cast<float>(fit_.height)};
    SDL_RenderCopyF(r_, view_image_.get(), nullptr, &dst);
    // The overlay keeps the turning view's units whatever view the world is shown through.
    overlay_.draw(r_, atlas_, texts_, fit_, view_width, view_height, f.overlay);
    overlay_.draw(r_, atlas_, texts_, fit_, view_width, view_height, screen);
}

} // namespace gyre
