#pragma once
// The artwork, rasterised from SVG at the current screen scale into a few
// atlas textures, so the world is drawn in long batches.
#include "core/angles.h"
#include "core/boxes.h"
#include "platform/sdl_handles.h"
#include <filesystem>
#include <vector>

namespace gyre {

/// Where one sprite's pixels stand.
struct art_region {
    int page = -1;     ///< which atlas texture
    SDL_FRect rect{};  ///< the whole strip of sub-images, in atlas pixels
    int subimages = 1; ///< sub-images side by side
    /// The octagon round the visible pixels of every sub-image, as shares of one sub-image
    /// (see visible_outline); empty when it is no smaller than the whole.
    std::vector<vec2> outline;
};

/// Where one sub-image stands in its atlas texture, as shares of the texture's size.
struct art_uv {
    float u0, u1; ///< left and right
    float v0, v1; ///< top and bottom
};

/// Every sprite of the sprite table, rasterised.
class art_atlas {
  public:
    /// Rasterises every sprite for `scale` display pixels per play-field pixel; fails when an
    /// SVG is missing or broken.
    result<void> build(SDL_Renderer* r, const std::filesystem::path& art_dir, double scale);
    /// The region of a sprite, or null if it has none.
    const art_region* find(const sprite_info* s) const;
    /// An atlas texture.
    SDL_Texture* page(int i) const { return pages_[static_cast<std::size_t>(i)].get(); }
    /// The size of an atlas texture in pixels.
    SDL_Point page_size(int i) const { return sizes_[static_cast<std::size_t>(i)]; }
    /// Where sub-image `subimage` of a region stands (clamped to the ones it has).
    art_uv uv(const art_region& reg, int subimage) const;
    /// The scale it was built for.
    double scale() const { return scale_; }

  private:
    std::vector<texture_ptr> pages_;
    std::vector<SDL_Point> sizes_;
    std::vector<const sprite_info*> sprites_;
    std::vector<art_region> regions_;
    double scale_ = 0;
};

/// Rasterises one SVG file at a pixel size.
result<surface_ptr> rasterise_svg(const std::filesystem::path& file, int w, int h);

} // namespace gyre
