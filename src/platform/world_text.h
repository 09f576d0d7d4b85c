#pragma once
// A text of the world pass: placed in the play field and turned with the view, with its
// outline and its caption.
#include "core/frame.h"
#include "platform/fonts.h"

namespace gyre {

/// Draws one world text into a view image of `k` pixels per play-field pixel.
void draw_world_text(SDL_Renderer* r, text_cache& texts, const text_item& t, const view_spec& v,
                     double k);

} // namespace gyre
