#pragma once
// The counter and record fonts: a bold face found through fontconfig, opened at
// the current screen scale, with rendered texts kept until they change.
#include "core/frame.h"
#include "core/result.h"
#include "platform/sdl_handles.h"
#include <filesystem>
#include <string>
#include <unordered_map>

namespace gyre {

/// The bold face the game writes with, found through fontconfig.
result<std::filesystem::path> find_bold_font();

/// The size of each font in play-field pixels.
double font_size(font_id f);

/// A text ready to draw: white, tinted at draw time.
struct text_texture {
    texture_ptr texture; ///< the rendered text
    int w = 0;           ///< width in pixels
    int h = 0;           ///< height in pixels
};

/// Opens the fonts and renders texts on demand.
class text_cache {
  public:
    /// Opens the face at the sizes for `scale` display pixels per play-field pixel.
    result<void> open(const std::filesystem::path& face, double scale);
    /// The texture of a text, rendered once per scale.
    const text_texture* get(SDL_Renderer* r, font_id f, const std::string& text);

  private:
    font_ptr counter_;
    font_ptr record_;
    std::unordered_map<std::string, text_texture> cache_;
};

} // namespace gyre
