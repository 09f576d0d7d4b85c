#include "presentation/flash_guard.h"
#include "core/field.h"
#include "core/kinds.h"
#include <algorithm>

namespace gyre {

namespace {

// A rise of a group's whiteness smaller than this is no new flash: it is rounding.
constexpr double rise = 0.02;
// How much a held-back group's drawn whiteness fades each step, as a drawn flash fades.
constexpr double drawn_fade = flash_recovery * reduced_flash_reach;

} // namespace

double whiteness(colour tint, colour slot_colour) {
    // The channel with the most room to white measures best.
    const double room[3] = {255 - slot_colour.r, 255 - slot_colour.g, 255 - slot_colour.b};
    const double got[3] = {tint.r - slot_colour.r, tint.g - slot_colour.g, tint.b - slot_colour.b};
    const int best = static_cast<int>(std::max_element(room, room + 3) - room);
    if (room[best] < 24) return 0;
    return std::clamp(got[best] / room[best], 0.0, 1.0);
}

int tint_slot(const sprite_info* sprite) {
    if (!sprite) return -1;
    // The slot each kind takes its tint from, through its flash, as its row names it. The
    // title is drawn in a slot colour no flash reaches, and is no kind.
    for (const kind_descriptor& d : kinds)
        if (d.art && sprite == art_of(d.id)) return d.tint < 0 ? -1 : d.tint;
    return -1;
}

std::size_t flash_guard::group_of(const world_item& it) const {
    const int s = tint_slot(it.sprite);
    return s < 0 ? groups : static_cast<std::size_t>(s);
}

double flash_guard::drawn(double raw, std::size_t group) const {
    const double d = raw * reduced_flash_reach;
    return held_[group] ? std::min(d, ceiling_[group]) : d;
}

void flash_guard::observe(const frame& f, const palette_row& colours) {
    drawn_in_ = have_palette_ ? seen_ : colours;
    seen_ = colours;
    have_palette_ = true;
    std::array<double, groups> raw{};
    raw[slot_background] = whiteness(f.background, drawn_in_[slot_background]);
    for (const world_item& it : f.items) {
        const std::size_t g = group_of(it);
        if (g < groups) raw[g] = std::max(raw[g], whiteness(it.tint, drawn_in_[g]));
    }
    std::array<bool, groups> rose{};
    bool any = false;
    for (std::size_t g = 0; g < groups; ++g) {
        rose[g] = raw[g] > raw_before_[g] + rise;
        any = any || rose[g];
    }
    let_through_ = false;
    if (any) {
        while (!onsets_.empty() && onsets_.front() + steps_per_second <= steps_)
            onsets_.pop_front();
        let_through_ = onsets_.size() < static_cast<std::size_t>(reduced_flash_onsets);
        if (let_through_) onsets_.push_back(steps_);
    }
    for (std::size_t g = 0; g < groups; ++g) {
        if (rose[g] && let_through_) {
            held_[g] = false;
        } else if (rose[g]) {
            // Too soon after the last flashes: the group fades on as if none had come.
            held_[g] = true;
            ceiling_[g] = std::max(0.0, drawn_before_[g] - drawn_fade);
        } else if (held_[g]) {
            ceiling_[g] = std::max(0.0, ceiling_[g] - drawn_fade);
            if (raw[g] * reduced_flash_reach <= ceiling_[g]) held_[g] = false;
        }
        drawn_before_[g] = drawn(raw[g], g);
    }
    raw_before_ = raw;
    ++steps_;
}

void flash_guard::apply(frame& f) const {
    if (!have_palette_) return;
    const auto tone = [&](colour& c, std::size_t g) {
        const double w = whiteness(c, drawn_in_[g]);
        if (w <= 0) return;
        c = flash_tint(drawn_in_[g], 1 - drawn(w, g));
    };
    tone(f.background, slot_background);
    for (world_item& it : f.items) {
        const std::size_t g = group_of(it);
        if (g < groups) tone(it.tint, g);
    }
}

} // namespace gyre
