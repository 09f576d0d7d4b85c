#pragma once
// The overlay pass: upright rectangles, texts and artwork drawn over the world in overlay
// units, placed into the display by the screen fit.
#include "core/frame.h"
#include "platform/art.h"
#include "platform/fonts.h"
#include "presentation/view.h"
#include <span>
#include <vector>

namespace gyre {

/// Draws overlay items with one SDL renderer; keeps its vertex lists between pictures.
class overlay_painter {
  public:
    /// Draws `items` into the display rectangle `fit`, which shows the view of `view_w` by
    /// `view_h` play-field pixels; nothing is drawn outside that rectangle.
    void draw(SDL_Renderer* r, const art_atlas& atlas, text_cache& texts, const fit_rect& fit,
              double view_w, double view_h, std::span<const overlay_item> items);

  private:
    struct place {
        SDL_Renderer* r;
        const art_atlas& atlas;
        text_cache& texts;
        fit_rect fit;
        double k; // display pixels per overlay unit
    };
    void rect(const place& p, const overlay_rect& it);
    void text(const place& p, const overlay_text& it);
    void sprite(const place& p, const overlay_sprite& it);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace gyre
