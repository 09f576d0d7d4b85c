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
    // Where a text's pieces stand in display pixels, and the box round their letters.
    struct text_place {
        const text_texture* fill = nullptr;
        const text_texture* caption = nullptr;
        int px = 0;                       // the text's size in pixels
        int x = 0, y = 0;                 // the text's top-left corner
        int caption_x = 0, caption_y = 0; // the caption's
        int caption_px = 0;
        SDL_Rect ink{};
    };
    // A group's plate, as far as its texts reach.
    struct plate_box {
        int group = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool drawn = false;
    };
    text_place place_text(const place& p, const overlay_text& it) const;
    void rect(const place& p, const overlay_rect& it);
    void text(const place& p, const overlay_text& it);
    void sprite(const place& p, const overlay_sprite& it);
    void measure_plates(const place& p, std::span<const overlay_item> items);
    void plate(const place& p, const overlay_text& it);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<plate_box> plates_;
};

} // namespace gyre
