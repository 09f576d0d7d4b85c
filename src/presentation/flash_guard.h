#pragma once
// Reduced flashing: the picture of a step with every flash drawn a third as white, and no
// more than three flashes starting in any one second. It changes the drawing only: the
// entities' `fill` and colours stay as the world set them.
#include "core/frame.h"
#include "presentation/palette.h"
#include <array>
#include <cstdint>
#include <deque>

namespace gyre {

/// The share of the way to white that a flash may reach when drawn.
inline constexpr double reduced_flash_reach = 1.0 / 3.0;
/// The most flashes that may start in any `steps_per_second` steps.
inline constexpr int reduced_flash_onsets = 3;

/// How white a tint stands above its slot colour: 0 the slot colour, 1 white. A colour near
/// white in every channel shows no flash and reads as 0.
double whiteness(colour tint, colour slot_colour);

/// The palette slot a sprite is tinted from, or -1 for artwork drawn in its own colours.
int tint_slot(const sprite_info* sprite);

/// Watches the flashes of every step and tones the picture down.
class flash_guard {
  public:
    /// Looks at the picture of a new step, drawn with the palette that `colours` held at the
    /// end of the step (the palette changes only after the entities have taken their colours,
    /// so the picture's own is the one seen at the step before).
    void observe(const frame& f, const palette_row& colours);
    /// Tones down the picture of the step observed last.
    void apply(frame& f) const;
    /// Whether a flash started at the step observed last and was let through.
    bool onset_let_through() const { return let_through_; }

  private:
    // The groups that flash together, by palette slot: the background (slot 0) and the
    // artwork of each other slot.
    static constexpr std::size_t groups = 5;
    std::size_t group_of(const world_item& it) const;
    double drawn(double raw, std::size_t group) const;

    std::uint64_t steps_ = 0;
    bool have_palette_ = false;
    palette_row seen_{};     // the palette of the step before, which the picture was drawn with
    palette_row drawn_in_{}; // the palette of the picture observed last
    std::array<double, groups> raw_before_{};   // each group's whitest raw flash, step before
    std::array<double, groups> drawn_before_{}; // each group's whitest drawn flash, step before
    std::array<double, groups> ceiling_{};      // a held-back group's drawn whiteness at most
    std::array<bool, groups> held_{};           // held back from a flash that came too soon
    std::deque<std::uint64_t> onsets_;          // the steps of the last flashes let through
    bool let_through_ = false;
};

} // namespace gyre
