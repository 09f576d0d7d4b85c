#pragma once
// What one step shows: the simulation fills this, the platform renders it.
#include "core/angles.h"
#include "core/boxes.h"
#include "core/colour.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gyre {

/// The fonts the game writes with in the world.
enum class font_id : unsigned char {
    counter,     ///< the run's seconds
    record,      ///< the record
    caption,     ///< a word beside a number
    announcement ///< a short notice, such as a phase rise
};

/// The size of each font in play-field pixels, which are overlay units too.
constexpr double font_size(font_id f) {
    switch (f) {
    case font_id::counter:
        return 140;
    case font_id::record:
        return 56;
    case font_id::caption:
        return 34;
    case font_id::announcement:
        return 76;
    }
    return 44;
}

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

/// Where a text stands in the drawing order when it is over every world item.
inline constexpr std::size_t over_every_item = static_cast<std::size_t>(-1);

/// A line of text placed in the play field, centred on its anchor, top at the anchor.
struct text_item {
    font_id font = font_id::counter; ///< typeface and size
    std::string text;                ///< what it says
    vec2 anchor;                     ///< top centre in play-field pixels
    double angle = 0;                ///< heading the text is turned to
    colour tint = white;             ///< its colour
    double alpha = 1;                ///< opacity
    colour outline = black;          ///< colour of the outline around the letters
    double outline_width = 0;        ///< outline width in play-field pixels (0: none)
    std::string caption{}; ///< a word before the text, on its baseline, in the caption font
    std::size_t before_item = over_every_item; ///< drawn just before this world item
};

/// The view: a rectangle of the play field, turned about its centre.
struct view_spec {
    vec2 centre;       ///< the camera point
    double angle = 0;  ///< counter-clockwise turn of the field on the display, degrees
    double width = 0;  ///< view width in play-field pixels
    double height = 0; ///< view height in play-field pixels
};

// The overlay: pictures drawn after the world, upright whatever the view's turn, in overlay
// units. An overlay unit is one pixel of the unturned view image at play-field scale: the
// overlay spans 0 to the view's width across and 0 to its height down (`view_width` by
// `view_height`, also when the picture shows the field through a wider fixed view), the same
// box the screen fit places in the display, so it scales with the window.

/// Where an overlay text stands across its position.
enum class text_align : unsigned char {
    left,   ///< starts at the position
    centre, ///< centred on it
    right   ///< ends at it
};

/// Where an overlay text stands up and down its position.
enum class text_valign : unsigned char {
    top,     ///< the top of the line at the position
    middle,  ///< the middle of the line's height at it
    baseline ///< the baseline at it, so texts of several sizes line up
};

/// A filled rectangle, optionally with rounded corners.
struct overlay_rect {
    double x = 0;        ///< left edge, overlay units
    double y = 0;        ///< top edge
    double width = 0;    ///< width
    double height = 0;   ///< height
    colour fill = black; ///< its colour
    double alpha = 1;    ///< opacity
    double corner = 0;   ///< radius of the rounded corners (0: square)
};

/// A backing plate that keeps texts readable over whatever the field shows behind them: one
/// rounded rectangle round the letters of every text of its group, as the font draws them.
struct text_plate {
    int group = 0;         ///< texts of one group share one plate; 0: no plate
    colour fill = black;   ///< its colour
    double alpha = 0;      ///< its opacity
    double pad = 0;        ///< room round the letters, overlay units
    double reach_left = 0; ///< how much further it reaches left, for an icon before the text
    double min_height = 0; ///< at least this high, centred on the letters, overlay units
};

/// A line of text, rasterised at the display's scale so it stays crisp.
struct overlay_text {
    std::string text;                      ///< what it says (UTF-8)
    vec2 pos;                              ///< where it stands, by the two alignments
    double size = 40;                      ///< font size, overlay units
    colour tint = white;                   ///< its colour
    double alpha = 1;                      ///< opacity
    text_align align = text_align::left;   ///< across
    text_valign valign = text_valign::top; ///< up and down
    colour outline = black;                ///< colour of the outline around the letters
    double outline_width = 0;              ///< outline width, overlay units (0: none)
    double max_width = 0;    ///< drawn smaller if it would be wider than this (0: any width)
    std::string caption{};   ///< a word before the text, on its baseline, in the same colour
    double caption_size = 0; ///< the caption's font size, overlay units
    text_plate plate{};      ///< the plate behind it, if its group has one
};

/// A piece of artwork, centred on a point, never turned.
struct overlay_sprite {
    const sprite_info* sprite = nullptr; ///< which artwork
    int subimage = 0;                    ///< which sub-image of it
    vec2 centre;                         ///< the centre of its box, overlay units
    double scale = 1;                    ///< 1: its play-field size
    colour tint = white;                 ///< multiplied into the white artwork
    double alpha = 1;                    ///< opacity
};

/// One picture of the overlay.
using overlay_item = std::variant<overlay_rect, overlay_text, overlay_sprite>;

/// Adds a picture on top of an overlay list (the way to add one: see frame.cpp).
void add_overlay(std::vector<overlay_item>& overlay, overlay_item item);

/// The whole picture of one step, in drawing order.
struct frame {
    colour background = white;         ///< the field's background colour
    view_spec view;                    ///< where the world is seen from
    std::vector<world_item> items;     ///< artwork, back to front
    std::vector<text_item> texts;      ///< texts, drawn over the artwork
    std::vector<overlay_item> overlay; ///< upright pictures over the world, back to front
    /// Adds a picture on top of the overlay.
    void add(overlay_item item);
    /// Empties the lists, keeping their storage.
    void clear() {
        items.clear();
        texts.clear();
        overlay.clear();
    }
};

} // namespace gyre
