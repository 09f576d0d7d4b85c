#pragma once
// The five palettes of five slots, and the flash fade every coloured entity shares.
#include "core/colour.h"
#include "core/entity.h"
#include "core/numbers.h"
#include <array>

namespace gyre {

/// One palette: background, marker and texts, sphere and title, hexagons, projectiles.
using palette_row = std::array<colour, 5>;
/// The table of five palettes.
using palette_table = std::array<palette_row, 5>;

/// The game's fixed palette table.
palette_table make_palette_table();

/// The palettes of the field and the one in use, as every coloured kind reads them. The camera
/// keeps them (it is the one entity of this kind); the kinds that do not stand on the camera
/// find them as `w.first<field_palette>()`.
class field_palette : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::camera; ///< the kind that keeps them

    palette_table palette{}; ///< the five palettes
    int max_palette = 3;     ///< highest palette the draw can give
    int current_palette = 0; ///< the palette in use

    /// The colour of a slot of the current palette.
    colour slot(int s) const {
        return palette[static_cast<std::size_t>(current_palette)][static_cast<std::size_t>(s)];
    }
};

/// What `fill` climbs back by each step.
inline constexpr double flash_recovery = 0.05;

/// The tint for a slot colour at this fill: white at 0, the slot colour at 1.
inline colour flash_tint(colour slot_colour, double fill) {
    return blend(white, slot_colour, fill);
}

/// One step of fading back from a flash.
inline void fade(double& fill) {
    if (lt(fill, 1)) fill += flash_recovery;
}

/// The flash amounts.
inline constexpr double death_flash = 0;           ///< end of a run
inline constexpr double particle_flash = 0.4;      ///< hexagons on most moments
inline constexpr double soft_particle_flash = 0.7; ///< hexagons on the growls
inline constexpr double hazard_flash = 0.8;        ///< the hazard family
inline constexpr double basic_flash = 0.8;         ///< every straight projectile

} // namespace gyre
