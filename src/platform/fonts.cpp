#include "platform/fonts.h"
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <optional>

namespace gyre {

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

double font_size(font_id f) {
    return f == font_id::counter ? 110 : 44;
}

result<void> text_cache::open(const std::filesystem::path& face, double scale) {
    cache_.clear();
    const auto px = [scale](font_id f) {
        return std::max(6, static_cast<int>(std::lround(font_size(f) * scale)));
    };
    counter_.reset(TTF_OpenFont(face.c_str(), px(font_id::counter)));
    record_.reset(TTF_OpenFont(face.c_str(), px(font_id::record)));
    if (!counter_ || !record_)
        return failure{"cannot open the font " + face.string() + ": " + TTF_GetError()};
    return {};
}

const text_texture* text_cache::get(SDL_Renderer* r, font_id f, const std::string& text) {
    const std::string key = std::string(1, f == font_id::counter ? 'c' : 'r') + text;
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    TTF_Font* font = f == font_id::counter ? counter_.get() : record_.get();
    if (!font || text.empty()) return nullptr;
    surface_ptr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return nullptr;
    text_texture t;
    t.texture.reset(SDL_CreateTextureFromSurface(r, s.get()));
    if (!t.texture) return nullptr;
    t.w = s->w;
    t.h = s->h;
    // The counter changes once a second; old texts are dropped now and then.
    if (cache_.size() > 64) cache_.clear();
    return &cache_.emplace(key, std::move(t)).first->second;
}

} // namespace gyre
