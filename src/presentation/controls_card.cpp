#include "presentation/controls_card.h"
#include <array>

namespace gyre {

namespace {

constexpr std::array<control_line, 8> lines{{
    {"Left / Right", "steer around the sphere"},
    {"Mouse drag", "steer toward the pointer"},
    {"Click PLAY", "start a run"},
    {"R (hold)", "restart the game"},
    {"Backspace", "quit"},
    {"C", "invulnerability on / off"},
    {"F11 / Alt+Enter", "fullscreen on / off"},
    {"F1", "show / hide this card"},
}};

// The card's layout, in overlay units.
constexpr double card_width = 1240;
constexpr double title_size = 60;
constexpr double line_size = 40;
constexpr double line_step = 66;
constexpr double margin = 56;
constexpr double column = 560; // where the keys end and what they do begins, from the left
constexpr colour paper{18, 18, 24};
constexpr colour key_ink{255, 255, 255};
constexpr colour text_ink{214, 214, 222};

} // namespace

std::span<const control_line> control_lines() {
    return lines;
}

void add_controls_card(std::vector<overlay_item>& overlay) {
    const double height = 2 * margin + title_size + 30 + line_step * lines.size();
    const double left = (2560 - card_width) / 2, top = (1440 - height) / 2;
    add_overlay(overlay, overlay_rect{left, top, card_width, height, paper, 0.86, 36});
    add_overlay(overlay, overlay_text{.text = "CONTROLS",
                                      .pos = {1280, top + margin},
                                      .size = title_size,
                                      .tint = key_ink,
                                      .align = text_align::centre});
    double y = top + margin + title_size + 30 + line_size;
    for (const control_line& l : lines) {
        // The keys end at the column and what they do begins just after it, on one baseline.
        add_overlay(overlay, overlay_text{.text = std::string(l.keys),
                                          .pos = {left + column - 20, y},
                                          .size = line_size,
                                          .tint = key_ink,
                                          .align = text_align::right,
                                          .valign = text_valign::baseline});
        add_overlay(overlay, overlay_text{.text = std::string(l.does),
                                          .pos = {left + column + 20, y},
                                          .size = line_size,
                                          .tint = text_ink,
                                          .align = text_align::left,
                                          .valign = text_valign::baseline});
        y += line_step;
    }
}

} // namespace gyre
