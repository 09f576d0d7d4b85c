#pragma once
// Contrast as the web's accessibility guidelines measure it, and the colours the
// presentation picks with it: rims that make threats stand out from any background, text
// outlines, and how faint the scenery is drawn.
#include "core/colour.h"

namespace gyre {

/// The relative luminance of a colour of sRGB channels 0 to 255: 0 for black, 1 for white.
double luminance(colour c);

/// The contrast ratio of two colours: 1 for the same luminance, 21 for black on white.
double contrast_ratio(colour a, colour b);

/// What graphics that matter reach against their background.
inline constexpr double graphic_contrast = 3;
/// What text reaches against what surrounds its letters.
inline constexpr double text_contrast = 4.5;

/// The colour of the rims around the threats on this background: dark on a light background
/// and light on a dark one, with as much of the background's hue as still keeps 4.5:1.
colour rim_colour(colour background);

/// The colour of the outline around letters of this colour: black or white, whichever
/// stands out more from them.
colour outline_colour(colour letters);

/// A backing plate behind text: its colour and how opaque it is drawn.
struct plate_look {
    colour fill;      ///< its colour
    double alpha = 1; ///< its opacity
};

/// The plate behind text of colour `ink`: dark behind light letters and light behind dark
/// ones, opaque enough that the letters keep 4.5:1 against it whatever shows through it,
/// from a white flash to black, and no more, so the threats behind it still show.
plate_look plate_for(colour ink);

/// What a plate shows where it lies over `under`.
colour plate_over(const plate_look& plate, colour under);

/// The opacity at which artwork tinted `tint`, laid over `background`, contrasts with it by
/// at most `ratio` (1 when it already does at full opacity).
double ambient_alpha(colour tint, colour background, double ratio);

} // namespace gyre
