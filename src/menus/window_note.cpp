#include "menus/window_note.h"
#include "core/field.h"
#include "menus/style.h"
#include "presentation/labels.h"

namespace gyre {

void draw_window_note(const std::string& text, frame& f) {
    // The bottom right corner: clear of the title's links, the score and the menus' panels.
    f.add(outlined_text(text, {view_width - 56, view_height - 80}, 40, menu_style::ink,
                        text_align::right));
}

} // namespace gyre
