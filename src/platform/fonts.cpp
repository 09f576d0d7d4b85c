#include "platform/fonts.h"
#include <algorithm>
#include <cmath>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <optional>

namespace gyre {

namespace {

// More sizes than a picture uses: past this, fonts are opened again as they are needed.
constexpr std::size_t most_fonts = 16;
// Texts kept at most, and how many pictures a text may go undrawn before it is let go.
constexpr std::size_t most_texts = 160;
constexpr std::uint64_t undrawn_pictures = 120;

} // namespace

// The web build has no fontconfig: its face ships with the page (fonts_web.cpp).
#ifndef __EMSCRIPTEN__
result<std::filesystem::path> find_bold_font() {
    const failure none{"cannot find a bold font (install fonts-dejavu-core)"};
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return none;
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    if (!found) return none;
    return *found;
}
#endif

namespace {

// The box round the pixels a rendered text covers: the line's box is taller than its letters
// by the room the font keeps for accents and descenders.
SDL_Rect ink_of(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return SDL_Rect{0, 0, s->w, s->h};
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a < 32) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(s);
    if (x1 < x0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace

result<void> text_cache::open(const std::filesystem::path& face, double scale) {
    face_ = face;
    scale_ = scale;
    // Neither cache's keys name the face, so entries left from another one would be taken for the
    // new face's.
    fonts_.clear();
    cache_.clear();
    if (!font(pixels(font_id::counter), 0))
        return failure{"cannot open the font " + face.string() + ": " + TTF_GetError()};
    return {};
}

int text_cache::pixels(font_id f) const {
    // At scale 0.5 a caption is 17 pixels; at 0.1 its 3.4 rounds to 3 and is raised to 6.
    return std::max(6, static_cast<int>(std::lround(font_size(f) * scale_)));
}

TTF_Font* text_cache::font(int px, int outline_px) {
    const auto key = std::make_pair(px, outline_px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // This closes every font, so a pointer from an earlier call must not be kept; finished
    // textures don't need theirs.
    if (fonts_.size() >= most_fonts) fonts_.clear();
    font_ptr f(TTF_OpenFont(face_.c_str(), px));
    if (!f) return nullptr;
    if (outline_px > 0) TTF_SetFontOutline(f.get(), outline_px);
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

const text_texture* text_cache::get(SDL_Renderer* r, int px, int outline_px,
                                    const std::string& text) {
    if (text.empty() || px <= 0) return nullptr;
    std::string key = std::to_string(px) + '/' + std::to_string(outline_px) + '/' + text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.used = picture_;
        return &it->second;
    }
    TTF_Font* font = this->font(px, std::max(0, outline_px));
    if (!font) return nullptr;
    surface_ptr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return nullptr;
    text_texture t;
    t.texture.reset(SDL_CreateTextureFromSurface(r, s.get()));
    if (!t.texture) return nullptr;
    t.w = s->w;
    t.h = s->h;
    t.ascent = TTF_FontAscent(font);
    t.ink = ink_of(s.get());
    t.used = picture_;
    return &cache_.emplace(std::move(key), std::move(t)).first->second;
}

void text_cache::next_picture() {
    ++picture_;
    // The counter changes once a second and announcements come and go: texts long undrawn
    // are dropped once there are many.
    if (cache_.size() <= most_texts) return;
    std::erase_if(cache_, [this](const auto& entry) {
        // A text last used in picture 100 stays through 220 and goes at 221. Subtracting from
        // picture_ instead would wrap during the first 120 pictures.
        return entry.second.used + undrawn_pictures < picture_;
    });
    if (cache_.size() > most_texts) cache_.clear();
}

} // namespace gyre
