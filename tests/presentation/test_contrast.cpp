// Contrast ratios, and the colours picked with them for every palette and every flash.
#include "presentation/contrast.h"
#include "presentation/palette.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gyre {
namespace {

TEST(contrast, ratios_match_the_guidelines_worked_examples) {
    struct row {
        colour a, b;
        double ratio;
    };
    // Reference figures: black on white is 21:1, the guidelines' grey #777 on white 4.48:1,
    // and the palette figures measured for the game before it had rims.
    const row rows[] = {
        {black, white, 21},
        {white, white, 1},
        {{119, 119, 119}, white, 4.48},
        {{255, 174, 93}, {111, 54, 98}, 4.82},   // palette 0: background and projectiles
        {{116, 130, 143}, {194, 91, 86}, 1.08},  // palette 1
        {{70, 32, 102}, {255, 184, 95}, 7.40},   // palette 2: background and hexagons
        {{87, 125, 154}, {105, 190, 184}, 2.01}, // palette 3: background and marker
    };
    for (const row& r : rows) {
        EXPECT_NEAR(contrast_ratio(r.a, r.b), r.ratio, 0.01);
        EXPECT_DOUBLE_EQ(contrast_ratio(r.a, r.b), contrast_ratio(r.b, r.a));
    }
    EXPECT_DOUBLE_EQ(luminance(black), 0);
    EXPECT_DOUBLE_EQ(luminance(white), 1);
}

// Every background the field can show: each palette's, white (a death flash) and the
// steps between as the flash fades, with the greys where black and white are at their
// closest.
std::vector<colour> backgrounds() {
    std::vector<colour> all;
    for (const palette_row& p : make_palette_table())
        for (double fill = 0; fill <= 1.0001; fill += 0.05) all.push_back(flash_tint(p[0], fill));
    for (double g = 100; g <= 140; g += 2) all.push_back({g, g, g});
    return all;
}

TEST(contrast, rims_stand_out_from_every_background_dark_on_light_and_light_on_dark) {
    for (const colour bg : backgrounds()) {
        SCOPED_TRACE(testing::Message() << bg.r << "," << bg.g << "," << bg.b);
        const colour rim = rim_colour(bg);
        EXPECT_GE(contrast_ratio(rim, bg), text_contrast);
        if (luminance(bg) > 0.3) {
            EXPECT_LT(luminance(rim), luminance(bg));
        }
        if (luminance(bg) < 0.1) {
            EXPECT_GT(luminance(rim), luminance(bg));
        }
    }
}

TEST(contrast, outlines_carry_the_score_colour_of_every_palette_past_4_5) {
    for (const palette_row& p : make_palette_table()) {
        const colour letters = p[slot_marker];
        const colour outline = outline_colour(letters);
        EXPECT_GE(contrast_ratio(letters, outline), text_contrast);
        // Outlined letters stand out from the field: the outline itself does where the
        // letters alone do not.
        EXPECT_GE(std::max(contrast_ratio(letters, p[0]), contrast_ratio(outline, p[0])),
                  text_contrast);
    }
}

TEST(contrast, plates_keep_the_score_colour_of_every_palette_past_4_5_over_anything) {
    const auto table = make_palette_table();
    // What can show through a plate: any slot of any palette, their flashes to white, black.
    std::vector<colour> under{white, black};
    for (const palette_row& p : table)
        for (const colour c : p) {
            under.push_back(c);
            under.push_back(blend(c, white, 0.5));
        }
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("palette " + std::to_string(i));
        const colour ink = table[i][slot_marker];
        const plate_look plate = plate_for(ink);
        for (const colour c : under)
            EXPECT_GE(contrast_ratio(ink, plate_over(plate, c)), text_contrast)
                << c.r << "," << c.g << "," << c.b;
        // Not wholly opaque: what passes behind the score still shows through.
        EXPECT_LT(plate.alpha, 0.97);
    }
    // The other way round: dark letters get a light plate.
    const plate_look light = plate_for({40, 30, 60});
    EXPECT_GT(luminance(light.fill), 0.8);
    EXPECT_GE(contrast_ratio({40, 30, 60}, plate_over(light, black)), text_contrast);
}

TEST(contrast, ambient_opacity_is_the_most_that_keeps_under_the_ratio) {
    struct row {
        colour tint, background;
        double ratio;
    };
    const auto table = make_palette_table();
    const row rows[] = {
        {table[2][slot_hexagon], table[2][0], 1.4}, // 7.4 at full opacity
        {table[1][slot_hexagon], table[1][0], 1.4},
        {white, black, 3},
        {table[3][slot_hexagon], table[3][0], 1.4}, // already under at full opacity
    };
    for (const row& r : rows) {
        const double a = ambient_alpha(r.tint, r.background, r.ratio);
        ASSERT_GT(a, 0);
        ASSERT_LE(a, 1);
        EXPECT_LE(contrast_ratio(blend(r.background, r.tint, a), r.background), r.ratio + 1e-9);
        if (a < 1)
            EXPECT_GT(contrast_ratio(blend(r.background, r.tint, a + 0.01), r.background), r.ratio);
        else
            EXPECT_LE(contrast_ratio(r.tint, r.background), r.ratio);
    }
}

} // namespace
} // namespace gyre
