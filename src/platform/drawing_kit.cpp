/*
 * Setup in two stages: the parts that can be missing are gathered first, then a painter is built
 * from them for one display size.
 */
#include "platform/drawing_kit.h"
#include "platform/fonts.h"
#include "platform/paths.h"

namespace gyre {

result<drawing_kit> open_drawing_kit() {
    auto fonts = open_font_engine();
    if (!fonts) return failure{fonts.error()};
    const auto assets = find_assets();
    if (!assets) return failure{"cannot find the game's artwork (assets/art)"};
    auto face = find_bold_font();
    if (!face) return failure{face.error()};
    // The view image is drawn stretched into the display: smooth, not blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return drawing_kit{std::move(*fonts), *assets, std::move(*face)};
}

result<frame_renderer> open_painter(SDL_Renderer* r, const drawing_kit& kit, int w, int h) {
    frame_renderer painter(r, kit.assets, kit.face);
    // The painter is fitted before it is handed back, so a caller gets one sized to w x h or the
    // reason it could not be.
    if (auto fitted = painter.resize(w, h); !fitted) return failure{fitted.error()};
    return painter;
}

} // namespace gyre
