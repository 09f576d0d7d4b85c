// The web build's bold face: no fontconfig in a browser, so the page brings its own copy of
// the face the desktop finds, among the assets it loads.
#ifdef __EMSCRIPTEN__
#include "platform/fonts.h"
#include "platform/paths.h"
#include <system_error>

namespace gyre {

result<std::filesystem::path> find_bold_font() {
    const auto assets = find_assets();
    if (!assets) return failure{"cannot find the page's assets"};
    const std::filesystem::path face = *assets / "fonts" / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    if (!std::filesystem::exists(face, ec))
        return failure{"cannot find the bold font " + face.string() + " among the page's assets"};
    return face;
}

} // namespace gyre
#endif
