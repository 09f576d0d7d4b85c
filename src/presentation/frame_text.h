#pragma once
// The words a window showed, as plain text: every line of text its frames drew, each once, in
// the order it first appeared. The window's testing aid says with it what the screen said
// without reading its pixels.
#include "core/frame.h"
#include "core/result.h"
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace gyre {

/// The lines of text a run of frames showed: the field's texts and then the overlay's, each
/// with its caption before it and a space between.
class shown_text {
  public:
    /// Takes in the lines of a frame drawn.
    void saw(const frame& f);
    /// Every line seen, once each, in the order first seen, each ending in a newline.
    std::string text() const;
    /// Writes text() to `file`, whole or not at all.
    result<void> write(const std::filesystem::path& file) const;

  private:
    void line(const std::string& caption, const std::string& text);

    std::set<std::string, std::less<>> seen_;
    std::vector<const std::string*> order_; // into seen_, whose nodes stay put
};

} // namespace gyre
