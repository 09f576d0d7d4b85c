#pragma once
// What the window and a screenshot both need before they can draw a frame, opened one way.
#include "core/result.h"
#include "platform/renderer.h"
#include "platform/sdl_handles.h"
#include <filesystem>

namespace gyre {

/// The font engine, the artwork and the face, found once for every picture drawn after.
struct drawing_kit {
    font_engine fonts;            ///< SDL_ttf, open while any text is drawn
    std::filesystem::path assets; ///< the assets folder, with art/ inside
    std::filesystem::path face;   ///< the bold font file
};

/// Starts the font engine and finds the artwork and the face; the first thing missing fails.
result<drawing_kit> open_drawing_kit();

/// A frame renderer on `r` with the artwork and fonts drawn for a display of w x h pixels.
result<frame_renderer> open_painter(SDL_Renderer* r, const drawing_kit& kit, int w, int h);

} // namespace gyre
