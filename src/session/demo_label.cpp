#include "session/demo_label.h"
#include "core/field.h"
#include "presentation/text_measure.h"
#include <algorithm>

namespace gyre {

namespace {

constexpr double title_size = 112;
constexpr double prompt_size = 44;
constexpr double margin = 56;  // from the view's edges
constexpr double padding = 40; // inside the panel, either side of the longer line
constexpr colour panel_colour{17, 19, 27};
constexpr colour prompt_ink{226, 229, 238};

overlay_text line(const char* s, vec2 at, double size, colour tint) {
    overlay_text t;
    t.text = s;
    t.pos = at;
    t.size = size;
    t.tint = tint;
    t.align = text_align::centre;
    t.valign = text_valign::middle;
    // An outline keeps the letters apart from a field that flashes white round the panel.
    t.outline = black;
    t.outline_width = size / 20;
    return t;
}

} // namespace

void draw_demo_label(frame& f, bool fixed_view) {
    // In the top left corner: the sphere, the score and the sound toggle stand at the top
    // in the middle. The fixed view keeps its score there and the whole orbit clear of the
    // corners, so it has the label in the bottom left one.
    const double width = std::max(estimated_text_width(demo_title, title_size),
                                  estimated_text_width(demo_prompt, prompt_size)) +
                         2 * padding;
    const double height = 214;
    const double top = fixed_view ? view_height - margin - height : margin;
    f.add(overlay_rect{margin - 3, top - 3, width + 6, height + 6, white, 0.12, 35});
    f.add(overlay_rect{margin, top, width, height, panel_colour, 0.8, 32});
    const double x = margin + width / 2;
    f.add(line(demo_title, {x, top + 82}, title_size, white));
    f.add(line(demo_prompt, {x, top + 162}, prompt_size, prompt_ink));
}

} // namespace gyre
