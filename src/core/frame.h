#pragma once
// What one step shows: the simulation fills this, the platform renders it.
#include "core/angles.h"
#include "core/boxes.h"
#include "core/colour.h"
#include <cstdint>
#include <string>
#include <vector>

namespace gyre {

/// The fonts the game writes with.
enum class font_id : unsigned char { counter, record };

/// One piece of artwork placed in the play field.
struct world_item {
    const sprite_info* sprite = nullptr; ///< which artwork
    int subimage = 0;                    ///< which sub-image of it
    vec2 pos;                            ///< origin in play-field pixels
    double angle = 0;                    ///< heading the artwork is turned to
    double scale_x = 1;                  ///< horizontal scale
    double scale_y = 1;                  ///< vertical scale
    colour tint = white;                 ///< multiplied into the white artwork
    double alpha = 1;                    ///< opacity
    std::uint64_t id = 0; ///< which entity's picture this is, to follow it between steps (0: none)
};

/// An id for the k-th picture an entity draws (k < 4), never 0.
inline std::uint64_t picture_id(std::uint64_t entity_id, unsigned k = 0) {
    return entity_id << 2 | k;
}

/// A line of text placed in the play field, centred on its anchor, top at the anchor.
struct text_item {
    font_id font = font_id::counter; ///< typeface and size
    std::string text;                ///< what it says
    vec2 anchor;                     ///< top centre in play-field pixels
    double angle = 0;                ///< heading the text is turned to
    colour tint = white;             ///< its colour
    double alpha = 1;                ///< opacity
};

/// The view: a rectangle of the play field, turned about its centre.
struct view_spec {
    vec2 centre;       ///< the camera point
    double angle = 0;  ///< counter-clockwise turn of the field on the display, degrees
    double width = 0;  ///< view width in play-field pixels
    double height = 0; ///< view height in play-field pixels
};

/// The whole picture of one step, in drawing order.
struct frame {
    colour background = white;     ///< the field's background colour
    view_spec view;                ///< where the world is seen from
    std::vector<world_item> items; ///< artwork, back to front
    std::vector<text_item> texts;  ///< texts, drawn over the artwork
    /// Empties the lists, keeping their storage.
    void clear() {
        items.clear();
        texts.clear();
    }
};

} // namespace gyre
