#include "presentation/contrast.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

double linear(double channel) {
    const double c = std::clamp(channel, 0.0, 255.0) / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(colour c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast_ratio(colour a, colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

colour rim_colour(colour background) {
    const colour pole =
        contrast_ratio(black, background) >= contrast_ratio(white, background) ? black : white;
    // A touch of the background's hue keeps the rims in the palette's family; it is given
    // up, step by step, where the background is too close to the middle to afford it.
    for (double hue = 0.2; hue > 0.001; hue -= 0.05) {
        const colour c = blend(pole, background, hue);
        if (contrast_ratio(c, background) >= text_contrast) return c;
    }
    return pole;
}

colour outline_colour(colour letters) {
    return contrast_ratio(black, letters) >= contrast_ratio(white, letters) ? black : white;
}

double ambient_alpha(colour tint, colour background, double ratio) {
    if (contrast_ratio(tint, background) <= ratio) return 1;
    // Contrast grows with opacity: halve the interval down to well under a step of a byte.
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        (contrast_ratio(blend(background, tint, mid), background) <= ratio ? lo : hi) = mid;
    }
    return lo;
}

plate_look plate_for(colour ink) {
    // A little of the letters' own hue in the plate ties it to the palette.
    const bool dark = contrast_ratio(black, ink) >= contrast_ratio(white, ink);
    const colour fill = blend(dark ? colour{10, 12, 18} : colour{250, 250, 246}, ink, 0.06);
    // Whatever shows through tells least against the letters at the other pole from the plate:
    // white under a dark plate, black under a light one. Opacity lifts the contrast there.
    const colour worst = dark ? white : black;
    const double wanted = text_contrast + 0.3;
    double lo = 0.6, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        (contrast_ratio(ink, blend(worst, fill, mid)) >= wanted ? hi : lo) = mid;
    }
    return plate_look{fill, hi};
}

colour plate_over(const plate_look& plate, colour under) {
    return blend(under, plate.fill, plate.alpha);
}

} // namespace gyre
