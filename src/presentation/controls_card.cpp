#include "presentation/controls_card.h"
#include "presentation/text_measure.h"
#include <algorithm>
#include <array>

namespace gyre {

namespace {

// The card's layout, in overlay units. It stands below the score, which the turning view
// writes at the top in the middle, and between the fixed view's margins.
constexpr double card_top = 318;
constexpr double card_bottom = 1408;
constexpr double widest = 1380;
constexpr double least_width = 1120;
constexpr double title_size = 52;
constexpr double line_size = 32;
constexpr double line_step = 54;
constexpr double margin = 44;
constexpr double gap = 36; // between the keys and what they do
constexpr colour paper{18, 18, 24};
constexpr colour key_ink{255, 255, 255};
constexpr colour text_ink{214, 214, 222};

// The keys of one action: "Escape, P".
std::string listed(const action_keys& a, const key_names& names) {
    std::string out;
    // The comma depends on what is already written, not on the slot's index, so an empty first
    // slot leaves no stray separator. An action with no keys at all gives an empty string.
    for (key_code c : a)
        if (c != keys::none) out += (out.empty() ? "" : ", ") + key_label(c, names);
    return out;
}

// A key the title takes for a page of its own, unless an action has it.
std::string title_key(const controls& keys, key_code k, const char* name, const char* link) {
    return keys.action_of(k) ? std::string("Click ") + link : std::string(name);
}

} // namespace

std::vector<control_line> control_lines(const controls& keys, const key_names& names) {
    const std::string start = listed(keys.of(action::start), names);
    return {
        {listed(keys.of(action::left), names), "steer left around the sphere"},
        {listed(keys.of(action::right), names), "steer right around the sphere"},
        {"Mouse drag", "steer toward the pointer"},
        {"Click PLAY" + (start.empty() ? "" : ", " + start), "start a run"},
        {listed(keys.of(action::pause), names), "pause a run; on the title, the menu"},
        {"Click the speaker", "sound on or off"},
        {"R (held)", "restart the whole game"},
        {"Backspace", "quit at once"},
        {"C", "invulnerability on or off"},
        {"F11, Alt+Enter", "fullscreen on or off"},
        {"F12", "a screenshot into the pictures folder"},
        {"F1", "the card of controls, shown or hidden"},
        {title_key(keys, 's', "S", "Stats"), "the Stats page, from the title"},
        {title_key(keys, 'w', "W", "Watch"), "watch the record run, from the title"},
        {title_key(keys, 'k', "K", "Packs"), "the Packs page, from the title"},
        {title_key(keys, 't', "T", "Practice"), "the Practice page, from the title"},
        {"F", "replay speed: twice, four times, normal"},
        {"Escape", "leave a replay or the Stats page"},
        {"Pad d-pad, stick", "steer, as the arrows do", {pad_glyph::dpad, pad_glyph::stick}},
        {"Pad A", "start a run; choose in the menus", {pad_glyph::a}},
        {"Pad Start", "pause a run; on the title, the menu", {pad_glyph::start}},
        {"Pad B", "go back in the menus; leave a replay", {pad_glyph::b}},
        {"Pad Back", "the card of controls, shown or hidden", {pad_glyph::back}},
        {"Pad X", "the Stats page, from the title", {pad_glyph::x}},
        {"Pad Y", "watch the record run, from the title", {pad_glyph::y}},
    };
}

std::vector<control_line> default_control_lines() {
    const game_key_names names;
    return control_lines(default_controls(), names);
}

std::vector<control_line> lines_of_device(std::span<const control_line> lines, prompt_device d) {
    std::vector<control_line> out;
    for (const control_line& l : lines)
        if (l.glyphs.empty() == (d == prompt_device::keys)) out.push_back(l);
    return out;
}

std::string control_lines_text(std::span<const control_line> lines) {
    std::size_t column = 0;
    for (const control_line& l : lines) column = std::max(column, l.keys.size());
    std::string out;
    for (const control_line& l : lines) {
        out += "  " + l.keys + std::string(column + 3 - l.keys.size(), ' ') + l.does + "\n";
    }
    return out;
}

card_area controls_card_area(std::span<const control_line> lines) {
    // Estimates run wide, so the widest card is rarely needed; a line still too long for it
    // is drawn smaller.
    double keys_width = 0, does_width = 0;
    for (const control_line& l : lines) {
        keys_width = std::max(keys_width, estimated_text_width(l.keys, line_size) * 0.9);
        does_width = std::max(does_width, estimated_text_width(l.does, line_size) * 0.85);
    }
    const double width =
        std::clamp(2 * margin + keys_width + gap + does_width, least_width, widest);
    const double height =
        std::min(card_bottom - card_top,
                 2 * margin + title_size + 26 + line_step * static_cast<double>(lines.size()));
    return card_area{(2560 - width) / 2, card_top, width, height};
}

void add_controls_card(std::vector<overlay_item>& overlay) {
    add_controls_card(overlay, default_control_lines());
}

void add_controls_card(std::vector<overlay_item>& overlay, std::span<const control_line> lines,
                       bool glyphs) {
    const card_area a = controls_card_area(lines);
    // The keys' column is as wide as its longest entry needs, and what they do gets the rest;
    // a line too long for its column is drawn smaller rather than past the paper's edge.
    double keys_width = 0;
    for (const control_line& l : lines)
        keys_width = std::max(keys_width, estimated_text_width(l.keys, line_size) * 0.9);
    keys_width = std::min(keys_width, (a.width - 2 * margin - gap) * 0.42);
    const double does_width = a.width - 2 * margin - gap - keys_width;
    const double key_column = a.left + margin + keys_width;
    add_overlay(overlay, overlay_rect{a.left, a.top, a.width, a.height, paper, 0.9, 32});
    add_overlay(overlay, overlay_text{.text = "CONTROLS",
                                      .pos = {1280, a.top + margin},
                                      .size = title_size,
                                      .tint = key_ink,
                                      .align = text_align::centre});
    const double step =
        std::min(line_step, (a.height - 2 * margin - title_size - 26) /
                                std::max<double>(1, static_cast<double>(lines.size())));
    double y = a.top + margin + title_size + 26 + step * 0.72;
    for (const control_line& l : lines) {
        if (glyphs && !l.glyphs.empty()) {
            // The buttons end at the column, side by side, centred on the words' middle.
            const double h = line_size * 1.5;
            double right = key_column;
            for (auto g = l.glyphs.rbegin(); g != l.glyphs.rend(); ++g) {
                const sprite_info& art = glyph_art(*g);
                const double w = art.width * h / art.height;
                add_overlay(overlay,
                            glyph_sprite(*g, {right - w / 2, y - line_size * 0.36}, h, key_ink));
                right -= w + line_size * 0.25;
            }
        }
        // The keys end at the column and what they do begins just after it, on one baseline.
        if (!glyphs || l.glyphs.empty())
            add_overlay(overlay, overlay_text{.text = l.keys,
                                              .pos = {key_column, y},
                                              .size = line_size,
                                              .tint = key_ink,
                                              .align = text_align::right,
                                              .valign = text_valign::baseline,
                                              .max_width = keys_width});
        add_overlay(overlay, overlay_text{.text = l.does,
                                          .pos = {key_column + gap, y},
                                          .size = line_size,
                                          .tint = text_ink,
                                          .align = text_align::left,
                                          .valign = text_valign::baseline,
                                          .max_width = does_width});
        y += step;
    }
}

} // namespace gyre
