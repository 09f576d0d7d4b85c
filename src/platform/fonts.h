#pragma once
// The game's bold face found through fontconfig, opened at whatever pixel sizes the picture
// needs, with rendered texts kept while they are drawn.
#include "core/frame.h"
#include "core/result.h"
#include "platform/sdl_handles.h"
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace gyre {

/// The bold face the game writes with, found through fontconfig.
result<std::filesystem::path> find_bold_font();

/// A text ready to draw: white, tinted at draw time.
struct text_texture {
    texture_ptr texture;    ///< the rendered text
    int w = 0;              ///< width in pixels
    int h = 0;              ///< height in pixels
    int ascent = 0;         ///< from the top of the line to the baseline, in pixels
    SDL_Rect ink{};         ///< where its letters show within it, in pixels
    std::uint64_t used = 0; ///< the last picture that drew it
};

/// Opens the face at the sizes asked for and renders texts on demand.
class text_cache {
  public:
    /// Uses this face for `scale` display pixels per play-field pixel, forgetting every
    /// font and text of the last scale; fails when the face cannot be opened.
    result<void> open(const std::filesystem::path& face, double scale);
    /// A text `px` pixels high; with `outline_px` > 0 only the outline of its letters, drawn
    /// that thick, in a texture larger by `outline_px` on every side.
    const text_texture* get(SDL_Renderer* r, int px, int outline_px, const std::string& text);
    /// The pixel size of a world font at the current scale.
    int pixels(font_id f) const;
    /// Starts a new picture: texts no picture has drawn for a while are let go.
    void next_picture();

  private:
    TTF_Font* font(int px, int outline_px);

    std::filesystem::path face_;
    double scale_ = 0;
    std::uint64_t picture_ = 0;
    // Keyed by pixel size and outline width; a picture uses a handful.
    std::map<std::pair<int, int>, font_ptr> fonts_;
    std::unordered_map<std::string, text_texture> cache_;
};

} // namespace gyre
