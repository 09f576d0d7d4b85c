#pragma once
// Draws one frame straight into the display: the world through the turned view, scaled into
// the largest rectangle of the view's shape that fits, with black bands beside it, then the
// overlay over it.
#include "core/frame.h"
#include "platform/art.h"
#include "platform/fonts.h"
#include "platform/overlay.h"
#include "presentation/view.h"
#include <filesystem>
#include <vector>

namespace gyre {

/// Renders frames with one SDL renderer.
class frame_renderer {
  public:
    /// Uses the artwork under assets/art and the given font face.
    frame_renderer(SDL_Renderer* r, std::filesystem::path assets, std::filesystem::path font);
    /// Fits to a display size, rasterising artwork and fonts anew when the scale changes.
    result<void> resize(int display_w, int display_h);
    /// Draws a frame into the renderer's target (the window or a surface), and `screen` over
    /// it as more of its overlay; does not present.
    void render(const frame& f, std::span<const overlay_item> screen = {});
    /// Where the view stands in the display.
    const fit_rect& fit() const { return fit_; }

  private:
    void world_pass(const frame& f);
    void flush(int page);

    SDL_Renderer* r_;
    std::filesystem::path assets_;
    std::filesystem::path font_;
    art_atlas atlas_;
    text_cache texts_;
    overlay_painter overlay_;
    SDL_Rect viewport_{};
    bool banded_ = false;
    bool outlines_ = false; // large round artwork drawn as its outline
    int display_w_ = 0;
    int display_h_ = 0;
    fit_rect fit_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::size_t> text_order_;
};

} // namespace gyre
