// Reduced flashing: every flash drawn at most a third of the way to white, no more than three
// starting in any second, and only the picture changed.
#include "core/field.h"
#include "presentation/flash_guard.h"
#include "presentation/sprites.h"
#include "support/attack_run.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

const palette_table palettes = make_palette_table();

TEST(flash_guard, whiteness_reads_back_the_fill_a_tint_was_made_with) {
    for (const palette_row& row : palettes)
        for (std::size_t s = 0; s < row.size(); ++s)
            for (double fill : {0.0, 0.4, 0.7, 0.8, 1.0}) {
                SCOPED_TRACE(std::to_string(s) + " at " + std::to_string(fill));
                const colour c = row[s];
                // A slot colour within a few steps of white in every channel shows no flash.
                if (std::max({255 - c.r, 255 - c.g, 255 - c.b}) < 24) {
                    EXPECT_EQ(whiteness(flash_tint(c, fill), c), 0);
                    continue;
                }
                EXPECT_NEAR(whiteness(flash_tint(c, fill), c), 1 - fill, 1e-9);
            }
    // Darker than its slot (another palette's colour) reads as no flash, not a negative one.
    EXPECT_EQ(whiteness(colour{0, 0, 0}, colour{100, 100, 100}), 0);
}

// A picture of `n` hexagons at one fill, over a background at another, in palette 2.
frame hexagons_at(double fill, double background_fill = 1, int n = 4) {
    frame f;
    const palette_row& row = palettes[2];
    f.background = flash_tint(row[slot_background], background_fill);
    for (int i = 0; i < n; ++i) {
        world_item it;
        it.sprite = art_of(kind_id::hexagon_particle);
        it.tint = flash_tint(row[slot_hexagon], fill);
        f.items.push_back(it);
    }
    return f;
}

// The whitest any hexagon is drawn.
double drawn_whiteness(const frame& f) {
    double most = 0;
    for (const world_item& it : f.items)
        most = std::max(most, whiteness(it.tint, palettes[2][slot_hexagon]));
    return most;
}

// Steps at which the drawn whiteness rose: where a flash was seen to start.
std::vector<int> onsets(const std::vector<double>& drawn) {
    std::vector<int> out;
    for (std::size_t i = 1; i < drawn.size(); ++i)
        if (drawn[i] > drawn[i - 1] + 1e-6) out.push_back(static_cast<int>(i));
    return out;
}

// The drawn whiteness of hexagons flashed to 0.4 at every `every` steps, over `steps` steps.
std::vector<double> flashed_every(int every, int steps) {
    flash_guard guard;
    std::vector<double> drawn;
    double fill = 1;
    for (int s = 0; s < steps; ++s) {
        if (s > 0 && s % every == 0) fill = particle_flash;
        const frame shown = hexagons_at(fill);
        guard.observe(shown, palettes[2]);
        frame toned = shown;
        guard.apply(toned);
        drawn.push_back(drawn_whiteness(toned));
        fade(fill);
    }
    return drawn;
}

TEST(flash_guard, flashes_reach_a_third_of_their_way_and_at_most_three_start_in_a_second) {
    const struct {
        int every;
        std::size_t expected_onsets; // in 300 steps
    } cases[] = {
        {30, 9},  // two a second: every one shows
        {20, 14}, // three a second: every one shows
        {10, 15}, // six a second: three of every six
        {2, 15},  // thirty a second: still three a second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.every);
        const auto drawn = flashed_every(c.every, 300);
        for (double d : drawn) EXPECT_LE(d, reduced_flash_reach * (1 - particle_flash) + 1e-9);
        const auto seen = onsets(drawn);
        EXPECT_EQ(seen.size(), c.expected_onsets);
        for (std::size_t i = 3; i < seen.size(); ++i)
            EXPECT_GE(seen[i] - seen[i - 3], steps_per_second) << "four flashes in one second";
    }
    // A flash held back does not jump: the flash before it fades on as before, never rising.
    const auto drawn = flashed_every(2, 80);
    for (int s = 1; s < 80; ++s) {
        if (drawn[s] > drawn[s - 1] + 1e-6) continue; // a flash let through
        EXPECT_LE(drawn[s], drawn[s - 1] + 1e-9) << s;
    }
}

TEST(flash_guard, the_death_flash_of_the_background_shows_a_third_of_white) {
    flash_guard guard;
    guard.observe(hexagons_at(1, 1), palettes[2]);
    const frame death = hexagons_at(0, 0);
    guard.observe(death, palettes[2]);
    frame toned = death;
    guard.apply(toned);
    EXPECT_NEAR(whiteness(toned.background, palettes[2][slot_background]), reduced_flash_reach,
                1e-9);
    EXPECT_NEAR(drawn_whiteness(toned), reduced_flash_reach, 1e-9);
}

TEST(flash_guard, a_new_palette_is_read_from_the_next_picture_on) {
    // The palette changes at a hit, after the entities took their colours: the picture of that
    // step is still the old palette's, and no flash.
    flash_guard guard;
    guard.observe(hexagons_at(1), palettes[2]);
    const frame old_colours = hexagons_at(1);
    guard.observe(old_colours, palettes[0]);
    EXPECT_FALSE(guard.onset_let_through());
    frame toned = old_colours;
    guard.apply(toned);
    EXPECT_EQ(toned.items[0].tint, old_colours.items[0].tint);
    EXPECT_EQ(toned.background, old_colours.background);
}

TEST(flash_guard, artwork_drawn_in_its_own_colours_is_left_alone) {
    flash_guard guard;
    frame f = hexagons_at(1);
    guard.observe(f, palettes[2]);
    frame flashed = hexagons_at(0);
    for (const sprite_info* art : {art_of(kind_id::playbutton_bg), &title_art}) {
        world_item it;
        it.sprite = art;
        it.tint = white;
        flashed.items.push_back(it);
    }
    guard.observe(flashed, palettes[2]);
    frame toned = flashed;
    guard.apply(toned);
    EXPECT_EQ(toned.items[4].tint, white);
    EXPECT_EQ(toned.items[5].tint, white);
    EXPECT_NEAR(whiteness(toned.items[0].tint, palettes[2][slot_hexagon]), reduced_flash_reach,
                1e-9);
}

TEST(flash_guard, a_real_attack_keeps_to_the_limits_in_every_group) {
    testing::attack_run run;
    flash_guard guard;
    const camera& cam = *run.g.w.first<camera>();
    std::array<std::vector<double>, 5> drawn; // by slot
    const palette_row colours = cam.palette[static_cast<std::size_t>(cam.current_palette)];
    run.sphere().start_attack(*attack_by_name("att_basic_wall_spam"));
    for (int s = 0; s < 600; ++s) {
        run.g.run(1);
        guard.observe(run.g.w.picture(), colours);
        frame toned = run.g.w.picture();
        guard.apply(toned);
        std::array<double, 5> most{};
        most[slot_background] = whiteness(toned.background, colours[slot_background]);
        for (const world_item& it : toned.items) {
            const int slot = tint_slot(it.sprite);
            if (slot > 0)
                most[static_cast<std::size_t>(slot)] =
                    std::max(most[static_cast<std::size_t>(slot)],
                             whiteness(it.tint, colours[static_cast<std::size_t>(slot)]));
        }
        for (std::size_t g = 0; g < 5; ++g) drawn[g].push_back(most[g]);
    }
    std::vector<int> every;
    for (std::size_t g = 0; g < 5; ++g) {
        for (double d : drawn[g]) EXPECT_LE(d, reduced_flash_reach + 1e-9) << "slot " << g;
        for (int o : onsets(drawn[g])) every.push_back(o);
    }
    std::sort(every.begin(), every.end());
    every.erase(std::unique(every.begin(), every.end()), every.end());
    EXPECT_GE(every.size(), 3u) << "the attack flashes: the test must see it";
    for (std::size_t i = 3; i < every.size(); ++i)
        EXPECT_GE(every[i] - every[i - 3], steps_per_second);
}

} // namespace
} // namespace gyre
