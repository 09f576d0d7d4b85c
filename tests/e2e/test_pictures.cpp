#include "e2e/support.h"
#include "presentation/palette.h"
#include "support/png_picture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace gyre::testing {
namespace {

// The commonest colour over a grid of samples inside a rectangle.
SDL_Color commonest(const picture& p, int x0, int y0, int x1, int y1) {
    // Counts by colour packed as 0xRRGGBB. A step of 7 pixels keeps this cheap: a 1280x720 picture
    // gives 183 x 103 = 18849 samples.
    std::map<Uint32, int> seen;
    for (int y = y0; y < y1; y += 7)
        for (int x = x0; x < x1; x += 7) {
            const SDL_Color c = p.at(x, y);
            ++seen[(Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b];
        }
    // Needs at least one sample, so x0 < x1 and y0 < y1. On a tie the smaller packed value wins,
    // as only a strictly higher count replaces the best.
    auto best = seen.begin();
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (it->second > best->second) best = it;
    // The casts to Uint8 drop the channels above: for 0x123456, shifting by 8 gives 0x1234, which
    // is cut to 0x34.
    return SDL_Color{Uint8(best->first >> 16), Uint8(best->first >> 8), Uint8(best->first), 255};
}

TEST(pictures, screenshot_background_is_the_palettes_first_slot) {
    const auto dir = temp_dir("shot");
    const std::string common = " --steps 30 --seed 5 --data-dir " + dir.string();
    // Same seed and step count as the screenshot below, so the last trace line describes the
    // moment pictured.
    ASSERT_EQ(run_gyre("--headless --trace " + (dir / "t.jsonl").string() + common).status, 0);
    const auto trace = read_trace(dir / "t.jsonl");
    const int palette = static_cast<int>(trace.back().at("current_palette").get<double>());
    const auto r =
        run_gyre("--screenshot " + (dir / "s.png").string() + " --size 1280x720" + common);
    ASSERT_EQ(r.status, 0) << r.output;
    const picture p = load_picture(dir / "s.png");
    ASSERT_TRUE(p.s);
    ASSERT_EQ(p.s->w, 1280);
    ASSERT_EQ(p.s->h, 720);
    const colour want = make_palette_table()[static_cast<std::size_t>(palette)][0];
    // Sampling the whole picture lets the widest-spread colour win, so sprites and texts need not
    // be masked out.
    const SDL_Color got = commonest(p, 0, 0, 1280, 720);
    EXPECT_EQ(got.r, channel_byte(want.r));
    EXPECT_EQ(got.g, channel_byte(want.g));
    EXPECT_EQ(got.b, channel_byte(want.b));
}

bool is_black(SDL_Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

TEST(pictures, every_window_shape_shows_the_whole_view_centred_between_equal_bands) {
    const auto dir = temp_dir("shapes");
    // The bands follow from fitting 16:9 into the window. 1024 wide gives a view 576 high, leaving
    // (768 - 576) / 2 = 96; 1080 high gives one 1920 wide, leaving (2560 - 1920) / 2 = 320. 720
    // wide gives 405, leaving 437.5, held here as 437; the probes below therefore keep a pixel or
    // two away from the exact edge.
    struct shape {
        int w, h;
        int band_x, band_y; // the width of each band left and right, or height above and below
    };
    // 16:9 fills the picture; 4:3 and portrait get bands above and below; 21:9 beside.
    const shape shapes[] = {
        {1280, 720, 0, 0}, {1024, 768, 0, 96}, {2560, 1080, 320, 0}, {720, 1280, 0, 437}};
    ASSERT_EQ(run_gyre("--headless --steps 20 --seed 5 --trace " + (dir / "t.jsonl").string() +
                       " --data-dir " + dir.string())
                  .status,
              0);
    const auto palette = static_cast<std::size_t>(
        read_trace(dir / "t.jsonl").back().at("current_palette").get<double>());
    const colour slot1 = make_palette_table()[palette][1];
    const auto is_slot1 = [&](SDL_Color c) {
        return std::abs(c.r - channel_byte(slot1.r)) <= 3 &&
               std::abs(c.g - channel_byte(slot1.g)) <= 3 &&
               std::abs(c.b - channel_byte(slot1.b)) <= 3;
    };
    for (const auto& sh : shapes) {
        SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
        const auto png = dir / (std::to_string(sh.w) + ".png");
        const auto r =
            run_gyre("--screenshot " + png.string() + " --size " + std::to_string(sh.w) + "x" +
                     std::to_string(sh.h) + " --steps 20 --seed 5 --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        const picture p = load_picture(png);
        ASSERT_TRUE(p.s);
        ASSERT_EQ(p.s->w, sh.w);
        ASSERT_EQ(p.s->h, sh.h);
        // Drawn in by 2 pixels on each side, so that no band pixel or blended edge is counted.
        const SDL_Color inside =
            commonest(p, sh.band_x + 2, sh.band_y + 2, sh.w - sh.band_x - 2, sh.h - sh.band_y - 2);
        EXPECT_FALSE(is_black(inside));
        // The first and last pixel rows and columns of the view are the field, never band.
        for (int t = 0; t < sh.w; t += 37) {
            // Spreads t over the view's width alone, past the left band: at 2560 wide, t = 37
            // lands on 37 * 1920 / 2560 + 320 = 347.
            EXPECT_FALSE(
                is_black(p.at(t * (sh.w - 2 * sh.band_x) / sh.w + sh.band_x, sh.band_y + 1)));
            EXPECT_FALSE(is_black(
                p.at(t * (sh.w - 2 * sh.band_x) / sh.w + sh.band_x, sh.h - sh.band_y - 2)));
        }
        // The view is 1440 field pixels high, centred 250 above the marker: the marker's solid
        // head stands just above that point, the counter's digit about 470 to 590 above it.
        const double k = (sh.h - 2.0 * sh.band_y) / 1440.0;
        // k is picture pixels per field pixel, 0.5 at 1280x720. There the marker is probed at y =
        // 360 + 235 * 0.5, cut to 477, and the counter is sought from y = 65 up to 125 and x = 620
        // up to 660. One matching pixel is enough, since the digit's shape is not known here.
        const int cx = sh.w / 2, cy = sh.h / 2;
        EXPECT_TRUE(is_slot1(p.at(cx, static_cast<int>(cy + (250 - 15) * k))));
        bool counter = false;
        for (int y = static_cast<int>(cy - 590 * k); y < cy - 470 * k; ++y)
            for (int x = static_cast<int>(cx - 40 * k); x < cx + 40 * k; ++x)
                counter = counter || is_slot1(p.at(x, y));
        EXPECT_TRUE(counter) << "no counter above the marker";
        if (sh.band_x > 0)
            for (int y = 0; y < sh.h; y += 31) {
                // Just outside the view: at 2560 wide it covers columns 320 to 2239, and the
                // probes stand at 318 and 2241.
                EXPECT_TRUE(is_black(p.at(sh.band_x - 2, y))) << y;
                EXPECT_TRUE(is_black(p.at(sh.w - sh.band_x + 1, y))) << y;
            }
        if (sh.band_y > 0)
            for (int x = 0; x < sh.w; x += 31) {
                EXPECT_TRUE(is_black(p.at(x, sh.band_y - 2))) << x;
                EXPECT_TRUE(is_black(p.at(x, sh.h - sh.band_y + 1))) << x;
            }
    }
}

// How white a colour stands above a slot colour: 0 the slot colour, 1 white, measured on the
// channel with the most room.
double whiteness(SDL_Color c, colour slot) {
    // The channel with the most room loses least to rounding into bytes. With a slot value of 55
    // the room is 200, so a pixel at 155 gives 100 / 200 = 0.5. The slot must not be pure white,
    // or the division is by zero.
    const double room[3] = {255 - slot.r, 255 - slot.g, 255 - slot.b};
    const double got[3] = {c.r - slot.r, c.g - slot.g, c.b - slot.b};
    const int best = static_cast<int>(std::max_element(room, room + 3) - room);
    return got[best] / room[best];
}

TEST(pictures, reduced_flashing_draws_no_flash_past_a_third_of_the_way_to_white) {
    const auto dir = temp_dir("flashes");
    write_file(dir / "in.txt", "2 key return down\n3 key return up\n");
    const std::string common =
        " --seed 12 --data-dir " + dir.string() + " --input " + (dir / "in.txt").string();
    // Seed 12's run ends at a hit a few hundred steps in: the whole field flashes white.
    ASSERT_EQ(
        run_gyre("--headless --steps 600 --trace " + (dir / "t.jsonl").string() + common).status,
        0);
    const auto trace = read_trace(dir / "t.jsonl");
    // The hit is the first line where phase falls back to 0. Lines count from 0, so i + 1 is the
    // number of steps up to and including it, and trace[died] is the line after the hit. Zero can
    // stand for "not found" because i starts at 1.
    std::size_t died = 0;
    for (std::size_t i = 1; i < trace.size() && !died; ++i)
        if (trace[i - 1].at("phase") != 0 && trace[i].at("phase") == 0) died = i + 1;
    ASSERT_GT(died, 0u);
    const auto palette = static_cast<std::size_t>(trace[died].at("current_palette").get<double>());
    const colour background = make_palette_table()[palette][0];
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        // The option reaches the game through the data directory, so it is written before the
        // screenshots of each pass.
        write_file(dir / "gamedata.ini",
                   std::string("[options]\nreduced_flashing=") + (reduced ? "1" : "0") + "\n");
        // The steps after the hit: the flash at its whitest, then fading.
        for (std::size_t after : {1, 2, 5, 10}) {
            SCOPED_TRACE(after);
            // Built from one string, out of GCC 12's false -Wrestrict alarm over "f" + a number.
            std::string name = "f";
            name.append(std::to_string(after)).append(".png");
            const auto png = dir / name;
            const auto r = run_gyre("--screenshot " + png.string() + " --size 960x540 --steps " +
                                    std::to_string(died + after) + common);
            ASSERT_EQ(r.status, 0) << r.output;
            const picture p = load_picture(png);
            ASSERT_TRUE(p.s);
            const double w = whiteness(commonest(p, 0, 0, 960, 540), background);
            // The world's own flash: white in the step after the hit, then back by 0.05 a step.
            const double full = 1 - 0.05 * static_cast<double>(after - 1);
            // For 1, 5 and 10 steps after the hit the full flash is 1, 0.8 and 0.55, and the
            // reduced one a third of each. The second check is the tighter ceiling: at the peak
            // the tolerance alone would let 0.353 through, the ceiling stops at 0.343.
            EXPECT_NEAR(w, reduced ? full / 3 : full, 0.02);
            EXPECT_LE(w, reduced ? 1.0 / 3 + 0.01 : 1.0);
        }
    }
}

TEST(pictures, the_fixed_view_keeps_the_sphere_at_the_centre_wherever_the_marker_runs) {
    const auto dir = temp_dir("fixed");
    write_file(dir / "gamedata.ini", "[options]\nfixed_view=1\n");
    // Left is never released, so the marker runs on from step 60 at a degree a step: step 180 is
    // 120 degrees round.
    write_file(dir / "in.txt", "2 key return down\n3 key return up\n60 key left down\n");
    const std::string common = " --seed 3 --only-attack att_basic_split --data-dir " +
                               dir.string() + " --input " + (dir / "in.txt").string();
    // One palette is read at step 40 and used for all the pictures, so the run must keep it up to
    // step 260.
    ASSERT_EQ(
        run_gyre("--headless --steps 40 --trace " + (dir / "t.jsonl").string() + common).status, 0);
    const auto palette = static_cast<std::size_t>(
        read_trace(dir / "t.jsonl").back().at("current_palette").get<double>());
    const colour sphere = make_palette_table()[palette][2];
    const auto is_sphere = [&](SDL_Color c) {
        return std::abs(c.r - channel_byte(sphere.r)) <= 3 &&
               std::abs(c.g - channel_byte(sphere.g)) <= 3 &&
               std::abs(c.b - channel_byte(sphere.b)) <= 3;
    };
    // The marker turned by 0, 60, 120 and 200 degrees: the core of the sphere stays centred.
    for (int steps : {40, 120, 180, 260}) {
        SCOPED_TRACE(steps);
        const auto png = dir / ("s" + std::to_string(steps) + ".png");
        const auto r = run_gyre("--screenshot " + png.string() + " --size 1280x720 --steps " +
                                std::to_string(steps) + common);
        ASSERT_EQ(r.status, 0) << r.output;
        const picture p = load_picture(png);
        ASSERT_TRUE(p.s);
        // The four probes 30 pixels out fail a sphere that merely overlaps the middle of the
        // picture.
        for (const auto& [dx, dy] : {std::pair{0, 0}, {30, 0}, {-30, 0}, {0, 30}, {0, -30}})
            EXPECT_TRUE(is_sphere(p.at(640 + dx, 360 + dy))) << dx << "," << dy;
    }
    // The turning view shows the field between the marker and the sphere at its centre.
    write_file(dir / "gamedata.ini", "[options]\nfixed_view=0\n");
    // The counter-check: same seed, input and step as the 60 degree picture, with only the option
    // changed. Without it, the checks above could pass even if the option did nothing.
    const auto png = dir / "turning.png";
    ASSERT_EQ(
        run_gyre("--screenshot " + png.string() + " --size 1280x720 --steps 120" + common).status,
        0);
    EXPECT_FALSE(is_sphere(load_picture(png).at(640, 360)));
}

TEST(pictures, with_the_autopilot_a_screenshot_shows_the_sphere_as_without_it_at_every_size) {
    // The autopilot turns the marker, and the view with it, so the sphere's quads are turned
    // as well: the round sphere still looks the same where it shows at the top of the picture.
    const auto dir = temp_dir("autopilot_shots");
    write_file(dir / "start.txt", "2 click play_button\n");
    const std::string common = " --steps 300 --seed 2 --data-dir " + dir.string() + " --input " +
                               (dir / "start.txt").string();
    for (const auto& [w, h] : {std::pair{640, 360}, {1280, 720}, {1920, 1080}, {2560, 1440}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const auto steered = dir / ("steered-" + size + ".png");
        const auto still = dir / ("still-" + size + ".png");
        auto r =
            run_gyre("--screenshot " + steered.string() + " --autopilot --size " + size + common);
        ASSERT_EQ(r.status, 0) << r.output;
        r = run_gyre("--screenshot " + still.string() + " --size " + size + common);
        ASSERT_EQ(r.status, 0) << r.output;
        const picture a = load_picture(steered), b = load_picture(still);
        ASSERT_TRUE(a.s && b.s);
        ASSERT_EQ(a.s->w, w);
        // The arc of the sphere over the counter, beside the speaker that stands on it.
        int samples = 0, alike = 0;
        for (int y = 0; y < h * 4 / 100; y += std::max(1, h / 400))
            for (int x = w * 38 / 100; x < w * 62 / 100; x += std::max(1, w / 400)) {
                if (std::abs(x - w / 2) < w * 3 / 100) continue;
                const SDL_Color p = a.at(x, y), q = b.at(x, y);
                ++samples;
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 45) ++alike;
            }
        EXPECT_GT(alike, samples * 85 / 100) << alike << " of " << samples << " alike";
    }
}

TEST(pictures, a_real_window_runs_under_xvfb_and_shows_the_field) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window");
    const auto shot = dir / "window.png";
    // The dummy driver lets SDL open audio on a machine with no sound device. The -a flag makes
    // xvfb-run pick a free display number, so runs side by side do not collide, and the 1280x800
    // screen has room for the whole window.
    const auto r = run_gyre("--exit-after-steps 300 --seed 8 --window-shot " + shot.string() +
                                " --data-dir " + dir.string(),
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    const picture p = load_picture(shot);
    ASSERT_TRUE(p.s) << "no window picture";
    // 1280x720 window: the picture fills it; the background is not the black of the bands.
    const SDL_Color c = commonest(p, 0, 0, p.s->w, p.s->h);
    EXPECT_FALSE(c.r == 0 && c.g == 0 && c.b == 0);
}

TEST(pictures, without_an_audio_device_the_window_plays_on_silently_after_one_line) {
    if (std::system("command -v xvfb-run > /dev/null") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("silent_window");
    // SDL knows no driver of this name, so opening audio fails even on a machine that has a sound
    // device.
    const auto r = run_gyre("--exit-after-steps 30 --seed 8 --data-dir " + dir.string(),
                            "SDL_AUDIODRIVER=nonexistent xvfb-run -a -s '-screen 0 1280x800x24'");
    EXPECT_EQ(r.status, 0) << r.output;
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test. The reason inside the brackets is left unchecked.
    EXPECT_EQ(r.output.rfind("gyre: no audio device (", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("); playing silently\n"), std::string::npos) << r.output;
    // A single newline in the whole output means the notice is not repeated and no other line is
    // printed.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

} // namespace
} // namespace gyre::testing
