/*
 * Turns the sprites' SVG files into a few atlas textures and answers where each sprite stands in
 * them. build() rasterises every strip, packs the surfaces smallest first onto pages, uploads one
 * texture a page and then records a region for each sprite. pages_ and sizes_ share the page
 * number as their index, while sprites_ and regions_ run in step by position. find() gives the
 * region that uv() and page() need, so a build has to succeed before either is of use.
 */
#include "platform/art.h"
#include "core/threads.h"
#include "presentation/effect_art.h"
#include "presentation/outline.h"
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <future>
#include <numeric>

namespace gyre {

result<surface_ptr> rasterise_svg(const std::filesystem::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return sdl_failure("cannot open " + file.string());
    surface_ptr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    // The loader leaves the stream open, so it is closed here, ahead of the check, whether or not
    // the drawing worked.
    SDL_RWclose(rw);
    if (!raw) return sdl_failure("cannot draw " + file.string());
    // outline_of takes alpha from the top byte of a 32-bit pixel, so every surface is brought to
    // this one layout.
    surface_ptr s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) return sdl_failure("cannot convert artwork");
    return s;
}

namespace {

// Outlines this much smaller than their square are worth the extra corners.
constexpr double worth_an_outline = 0.9;

// The outline of a rasterised strip of sub-images: where any of them shows.
std::vector<vec2> outline_of(SDL_Surface* s, int subimages) {
    const int w = s->w / std::max(1, subimages), h = s->h;
    if (w <= 0 || h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        // x % w folds all the sub-images onto one mask: with w = 4, the strip's column 9 marks
        // column 1. Even the faintest alpha counts as visible.
        for (int x = 0; x < w * subimages; ++x)
            if (row[x] >> 24) alpha[static_cast<std::size_t>(y * w + x % w)] = 255;
    }
    // A pixel more all round: drawn with filtering, the last visible pixel bleeds a little
    // into the next.
    std::vector<std::uint8_t> grown(alpha.size());
    // Written to a second mask, since growing in place would grow the new pixels again and spread
    // across the whole square.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!alpha[static_cast<std::size_t>(y * w + x)]) continue;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx)
                    grown[static_cast<std::size_t>(yy * w + xx)] = 255;
        }
    auto outline = visible_outline(grown, w, h);
    // Empty means the plain rectangle is drawn: an outline covering 0.85 of it is kept, one
    // covering 0.95 is not.
    if (outline.size() <= 4 || outline_area(outline) > worth_an_outline) return {};
    return outline;
}

} // namespace

// The old atlas is dropped first and the lookups are filled last, so after a failure find()
// returns null for every sprite.
result<void> art_atlas::build(SDL_Renderer* r, const std::filesystem::path& art_dir, double scale) {
    pages_.clear();
    sizes_.clear();
    sprites_.clear();
    regions_.clear();
    scale_ = scale;

    struct piece {
        const sprite_info* s;
        surface_ptr pixels;
    };
    // Each sprite is rasterised at the largest size the game draws it, so it stays crisp;
    // all of them at once, each on a thread of its own where there are threads, as they share
    // nothing.
    const std::vector<const sprite_info*> sprites = drawn_sprites();
    std::vector<std::future<result<surface_ptr>>> drawing;
    for (const sprite_info* s : sprites) {
        const double k = scale * s->raster_scale;
        // The whole strip is rounded up, not each sub-image: 3 of width 10 at k = 1.25 make 37.5,
        // so 38 pixels, and a sub-image's share need not be a whole number.
        const int w = std::max(1, static_cast<int>(std::ceil(s->width * s->subimages * k)));
        const int h = std::max(1, static_cast<int>(std::ceil(s->height * k)));
        drawing.push_back(
            std::async(beside_the_game, [file = art_dir / (std::string(s->name) + ".svg"), w, h] {
                return rasterise_svg(file, w, h);
            }));
    }
    std::vector<piece> pieces;
    std::size_t next = 0;
    for (const sprite_info* s : sprites) {
        // Futures are taken in the order they were started, which pairs each surface with its
        // sprite whichever finishes first.
        auto drawn = drawing[next++].get();
        // The others finish before their futures are dropped.
        if (!drawn) return failure{drawn.error()};
        pieces.push_back({s, std::move(*drawn)});
    }
    // Small pieces first: the projectiles and hexagons then share the first page,
    // so the busiest part of the field is one batch.
    std::sort(pieces.begin(), pieces.end(), [](const piece& a, const piece& b) {
        return a.pixels->w * a.pixels->h < b.pixels->w * b.pixels->h;
    });

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // info starts zeroed, so a failed query falls back to 4096 just as a reported width of 0 does.
    const int limit = std::min(4096, info.max_texture_width > 0 ? info.max_texture_width : 4096);
    // Clear pixels round each piece keep filtering at its border from picking up a neighbour.
    constexpr int pad = 2;

    // Shelf packing into pages of at most limit x limit.
    struct placed {
        std::size_t piece;
        int page, x, y;
    };
    std::vector<placed> layout;
    std::vector<SDL_Point> extents;
    int page = 0, x = pad, y = pad, shelf = 0;
    extents.push_back({0, 0});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int w = std::min(pieces[i].pixels->w, limit - 2 * pad);
        const int h = std::min(pieces[i].pixels->h, limit - 2 * pad);
        // With a limit of 4096, a piece 100 wide at x = 4000 would need 4102, so it opens a new
        // shelf below the tallest piece of this one.
        if (x + w + pad > limit) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        // Tested after the shelf break, because that may just have moved y down.
        if (y + h + pad > limit) {
            ++page;
            extents.push_back({0, 0});
            x = pad;
            y = pad;
            shelf = 0;
        }
        layout.push_back({i, page, x, y});
        // Tracks the space used, so a page's texture is no larger than its pieces and padding
        // need.
        auto& e = extents.back();
        e.x = std::max(e.x, x + w + pad);
        e.y = std::max(e.y, y + h + pad);
        x += w + pad;
        shelf = std::max(shelf, h);
    }
    for (const SDL_Point& e : extents) {
        surface_ptr sheet(
            SDL_CreateRGBSurfaceWithFormat(0, e.x, e.y, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!sheet) return sdl_failure("cannot make an atlas");
        SDL_FillRect(sheet.get(), nullptr, 0);
        for (const placed& p : layout) {
            // sizes_ grows at the end of each pass, so its length is the number of the page being
            // filled.
            if (p.page != static_cast<int>(sizes_.size())) continue;
            SDL_Surface* src = pieces[p.piece].pixels.get();
            // Copies colour and alpha as they are. Blended onto the clear sheet, white at half
            // alpha would be stored as about 128 and then dimmed again when drawn.
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_Rect dst{p.x, p.y, src->w, src->h};
            SDL_BlitSurface(src, nullptr, sheet.get(), &dst);
        }
        texture_ptr t(SDL_CreateTextureFromSurface(r, sheet.get()));
        if (!t) return sdl_failure("cannot make an atlas texture");
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        pages_.push_back(std::move(t));
        sizes_.push_back(e);
    }
    for (const placed& p : layout) {
        const piece& pc = pieces[p.piece];
        sprites_.push_back(pc.s);
        regions_.push_back(art_region{
            p.page,
            SDL_FRect{static_cast<float>(p.x), static_cast<float>(p.y),
                      static_cast<float>(pc.pixels->w), static_cast<float>(pc.pixels->h)},
            pc.s->subimages, outline_of(pc.pixels.get(), pc.s->subimages)});
    }
    return {};
}

// Matches by address, not by name; the pointer returned holds until the next build() clears the
// regions.
const art_region* art_atlas::find(const sprite_info* s) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i] == s) return &regions_[i];
    return nullptr;
}

art_uv art_atlas::uv(const art_region& reg, int subimage) const {
    const SDL_Point size = page_size(reg.page);
    const double sub_w = reg.rect.w / reg.subimages;
    // A strip at x = 2, 40 wide with 4 sub-images on a page 100 wide gives sub-image 1 u from 0.12
    // to 0.22; asking for sub-image 9 gives the last, 3.
    const int sub = std::clamp(subimage, 0, reg.subimages - 1);
    return {static_cast<float>((reg.rect.x + sub * sub_w) / size.x),
            static_cast<float>((reg.rect.x + (sub + 1) * sub_w) / size.x),
            static_cast<float>(reg.rect.y / size.y),
            static_cast<float>((reg.rect.y + reg.rect.h) / size.y)};
}

} // namespace gyre
