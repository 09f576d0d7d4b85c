#include "presentation/controls_card.h"
#include "presentation/text_measure.h"
#include <algorithm>
#include <array>

namespace gyre {

namespace {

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

// The keys of one action: "Escape, P".
std::string listed(const action_keys& a, const key_names& names) {
    std::string out;
    for (key_code c : a)
        if (c != keys::none) out += (out.empty() ? "" : ", ") + key_label(c, names);
    return out;
}

} // namespace

std::vector<control_line> control_lines(const controls& keys, const key_names& names) {
    const std::string start = listed(keys.of(action::start), names);
    return {
        {listed(keys.of(action::left), names), "steer left around the sphere"},
        {listed(keys.of(action::right), names), "steer right around the sphere"},
        {"Mouse drag", "steer toward the pointer"},
        {"PLAY" + (start.empty() ? "" : ", " + start), "start a run"},
        {listed(keys.of(action::pause), names), "pause, and the menu"},
        {"R (hold)", "restart the game"},
        {"Backspace", "quit"},
        {"C", "invulnerability on / off"},
        {"F11 / Alt+Enter", "fullscreen on / off"},
        {"F12", "screenshot"},
        {"F1", "show / hide this card"},
        {"Pad d-pad / stick", "steer"},
        {"Pad A / Start", "start a run / pause"},
    };
}

void add_controls_card(std::vector<overlay_item>& overlay) {
    const game_key_names names;
    add_controls_card(overlay, control_lines(default_controls(), names));
}

void add_controls_card(std::vector<overlay_item>& overlay, std::span<const control_line> lines) {
    // The keys' column widens for long names, and the card with it.
    double keys_width = column - 20 - margin;
    double does_width = card_width - column - 20 - margin;
    for (const control_line& l : lines) {
        keys_width = std::max(keys_width, estimated_text_width(l.keys, line_size));
        does_width = std::max(does_width, estimated_text_width(l.does, line_size));
    }
    const double width = std::min(2400.0, margin + keys_width + 40 + does_width + margin);
    const double key_column = margin + keys_width + 20;
    const double height =
        2 * margin + title_size + 30 + line_step * static_cast<double>(lines.size());
    const double left = (2560 - width) / 2, top = (1440 - height) / 2;
    add_overlay(overlay, overlay_rect{left, top, width, height, paper, 0.86, 36});
    add_overlay(overlay, overlay_text{.text = "CONTROLS",
                                      .pos = {1280, top + margin},
                                      .size = title_size,
                                      .tint = key_ink,
                                      .align = text_align::centre});
    double y = top + margin + title_size + 30 + line_size;
    for (const control_line& l : lines) {
        // The keys end at the column and what they do begins just after it, on one baseline.
        add_overlay(overlay, overlay_text{.text = l.keys,
                                          .pos = {left + key_column, y},
                                          .size = line_size,
                                          .tint = key_ink,
                                          .align = text_align::right,
                                          .valign = text_valign::baseline});
        add_overlay(overlay, overlay_text{.text = l.does,
                                          .pos = {left + key_column + 40, y},
                                          .size = line_size,
                                          .tint = text_ink,
                                          .align = text_align::left,
                                          .valign = text_valign::baseline});
        y += line_step;
    }
}

} // namespace gyre
