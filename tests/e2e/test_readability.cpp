// What a player sees, measured on screenshots: threats and the marker stand out from the
// background in every palette and the hexagons stay quieter than any threat; the title after
// a run sums it up.
#include "attacks/catalogue.h"
#include "core/angles.h"
#include "core/field.h"
#include "core/kinds.h"
#include "e2e/support.h"
#include "presentation/contrast.h"
#include "presentation/effect_art.h"
#include "presentation/palette.h"
#include "presentation/view.h"
#include "support/png_picture.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>

namespace gyre::testing {
namespace {

constexpr int shot_w = 1920, shot_h = 1080;

// A seed whose launch draws palette p, found by asking the game.
int seed_for_palette(int p, const std::filesystem::path& dir) {
    for (int seed = 1; seed < 200; ++seed) {
        const auto trace = dir / "seed.jsonl";
        run_gyre("--headless --steps 1 --seed " + std::to_string(seed) + " --trace " +
                 trace.string() + " --data-dir " + dir.string());
        if (read_trace(trace).at(0).at("current_palette").get<int>() == p) return seed;
    }
    ADD_FAILURE() << "no seed draws palette " << p;
    return 1;
}

// A slot of a palette as the picture holds it, in whole bytes.
colour on_picture(int palette, int slot) {
    const colour c =
        make_palette_table()[static_cast<std::size_t>(palette)][static_cast<std::size_t>(slot)];
    return {double(channel_byte(c.r)), double(channel_byte(c.g)), double(channel_byte(c.b))};
}

colour colour_of(SDL_Color c) {
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// An entity of the trace as drawn: where it stands on the picture and how far its pixels
// (its rim included) can reach from there.
struct seen {
    std::string kind;
    double x = 0, y = 0; // picture pixels
    double reach = 0;    // picture pixels
    double fill = 1;
    const sprite_info* sprite = nullptr;
    double turn = 0;   // its heading on the picture, degrees counter-clockwise
    double size = 0;   // picture pixels per pixel of its artwork
    double margin = 0; // how far its rim reaches beyond its box, pixels of its artwork

    // Whether the pixel `d` away from its origin lies within its box and rim.
    bool covers(double dx, double dy) const {
        const double c = std::cos(rad(turn)), s = std::sin(rad(turn));
        // Picture y grows downward, headings turn counter-clockwise.
        const double u = (dx * c - dy * s) / size + sprite->origin_x;
        const double v = (dx * s + dy * c) / size + sprite->origin_y;
        return u >= -margin && u <= sprite->width + margin && v >= -margin &&
               v <= sprite->height + margin;
    }
};

const sprite_info* sprite_of_kind(const std::string& kind) {
    const std::optional<kind_id> k = kind_from_name(kind);
    return k ? art_of(*k) : nullptr;
}

std::vector<seen> entities_on_picture(const json& line) {
    view_spec v;
    for (const json& e : line.at("entities"))
        if (e.at("kind") == "camera")
            v = view_spec{{e.at("x").get<double>(), e.at("y").get<double>()},
                          e.at("view_angle").get<double>(),
                          view_width,
                          view_height};
    const fit_rect fit = screen_fit(view_width, view_height, shot_w, shot_h);
    const double k = fit.width / view_width;
    std::vector<seen> out;
    for (const json& e : line.at("entities")) {
        const sprite_info* s = sprite_of_kind(e.at("kind"));
        if (!s) continue;
        const vec2 q = field_to_view(v, {e.at("x").get<double>(), e.at("y").get<double>()});
        const double scale = std::max(e.at("scale_x").get<double>(), e.at("scale_y").get<double>());
        // The sprite's farthest pixel from its origin, its rim beyond that, and a pixel of
        // softened edge.
        const double hx = std::max(s->origin_x, s->width - s->origin_x);
        const double hy = std::max(s->origin_y, s->height - s->origin_y);
        // The sphere is a disc within its box, swelling on the beat by a twentieth at most.
        const double farthest =
            e.at("kind") == "evilsphere" ? s->width / 2 * 1.05 : std::hypot(hx, hy) * scale;
        const double reach = (farthest + 1.5 * rim_width + 1) * k + 1;
        out.push_back({e.at("kind"), fit.x + q.x * k, fit.y + q.y * k, reach,
                       e.at("fill").get<double>(), s, e.at("display_angle").get<double>() + v.angle,
                       scale * k, (1.5 * rim_width + 1) / scale});
    }
    return out;
}

// Places where the picture shows more than the field: the score texts with their labels,
// and the invulnerability badge, in overlay units.
bool over_texts(const seen& e) {
    const double k = static_cast<double>(shot_w) / view_width;
    const double u = e.x / k, v = e.y / k, r = e.reach / k;
    const auto hits = [&](double l, double t, double rt, double b) {
        return u + r > l && u - r < rt && v + r > t && v - r < b;
    };
    return hits(820, 80, 1560, 300) || hits(0, 0, 520, 140);
}

// Whether the pixels around e are of its kind alone: it is on the picture, and clear of
// everything else (a ring of its own kind is measured together, and quiet hexagons under a
// threat are let be).
bool alone(const seen& e, const std::vector<seen>& all, bool with_own_kind) {
    if (e.x - e.reach < 0 || e.y - e.reach < 0 || e.x + e.reach >= shot_w ||
        e.y + e.reach >= shot_h || over_texts(e))
        return false;
    for (const seen& o : all) {
        if (&o == &e || (with_own_kind && o.kind == e.kind)) continue;
        // A hexagon at rest under a threat only dims what is measured of the threat.
        if (e.kind != "hexagon_particle" && o.kind == "hexagon_particle" && o.fill >= 1 - 1e-9)
            continue;
        const double dx = o.x - e.x, dy = o.y - e.y;
        if (std::sqrt(dx * dx + dy * dy) < e.reach + o.reach) return false;
    }
    return true;
}

// The contrasts of the pixels of e (within its box and rim, or the circle it spans) that
// are not the bare background, largest first.
std::vector<double> contrasts(const picture& p, const seen& e, colour bg, bool in_box) {
    std::vector<double> out;
    const int r = static_cast<int>(std::ceil(e.reach));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r || (in_box && !e.covers(dx, dy))) continue;
            const colour c =
                colour_of(p.at(static_cast<int>(e.x) + dx, static_cast<int>(e.y) + dy));
            if (std::max({std::fabs(c.r - bg.r), std::fabs(c.g - bg.g), std::fabs(c.b - bg.b)}) <=
                6)
                continue;
            out.push_back(contrast_ratio(c, bg));
        }
    std::sort(out.rbegin(), out.rend());
    return out;
}

// What a threat reaches: the contrast of its most distinct seventh of pixels, so a rim
// around it counts and a stray edge pixel does not.
double threat_contrast(const std::vector<double>& c) {
    if (c.empty()) return 0;
    return c[c.size() / 7];
}

TEST(readability, threats_and_the_marker_stand_out_and_hexagons_stay_quieter_in_every_palette) {
    struct attack_case {
        const char* attack;
        int steps;
        std::vector<std::string> kinds; // the threats it puts on the field by then
    };
    const attack_case cases[] = {
        {"att_basic_split", 420, {"projectile_basic", "player"}},
        {"att_flower_1", 420, {"projectile_rotator", "player"}},
        {"att_galaxy_1", 420, {"projectile_generator_1", "player"}},
        {"att_flower_reverse_1", 300, {"projectile_reverse", "player"}},
    };
    const auto dir = temp_dir("readability");
    // A record above 15 keeps the hint off the marker; invulnerability keeps the run going.
    write_file(dir / "gamedata.ini", "[general]\nhiscore=100\n");
    // The marker steers a while, so the field turns under it between one picture and the next.
    write_file(dir / "run.txt", "2 click play_button\n3 key c down\n4 key c up\n"
                                "60 key left down\n200 key left up\n");
    std::map<std::pair<int, std::string>, double> least; // palette and kind: the worst seen
    std::map<std::pair<int, std::string>, int> measured;
    std::map<int, double> loudest_hexagon;
    for (int palette = 0; palette <= 3; ++palette) {
        const int seed = seed_for_palette(palette, dir);
        const colour bg = on_picture(palette, 0);
        for (const attack_case& c : cases) {
            SCOPED_TRACE(std::to_string(palette) + " " + c.attack);
            const std::string common = " --steps " + std::to_string(c.steps) + " --seed " +
                                       std::to_string(seed) + " --only-attack " + c.attack +
                                       " --input " + (dir / "run.txt").string() + " --data-dir " +
                                       dir.string();
            const auto trace = dir / "t.jsonl";
            const auto png = dir / "shot.png";
            ASSERT_EQ(
                run_gyre("--headless --trace-entities --trace " + trace.string() + common).status,
                0);
            const auto r = run_gyre("--screenshot " + png.string() + " --size 1920x1080" + common);
            ASSERT_EQ(r.status, 0) << r.output;
            const json last = read_trace(trace).back();
            ASSERT_EQ(last.at("current_palette").get<int>(), palette);
            const picture p = load_picture(png);
            ASSERT_EQ(p.w(), shot_w);
            const std::vector<seen> all = entities_on_picture(last);
            for (const std::string& kind : c.kinds)
                for (const seen& e : all) {
                    if (e.kind != kind || !alone(e, all, true)) continue;
                    const double got = threat_contrast(contrasts(p, e, bg, true));
                    auto [it, fresh] = least.try_emplace({palette, kind}, got);
                    if (!fresh) it->second = std::min(it->second, got);
                    ++measured[{palette, kind}];
                }
            for (const seen& e : all) {
                // Hexagons at rest: a flash brightens them on purpose, for a moment.
                if (e.kind != "hexagon_particle" || e.fill < 1 - 1e-9 || !alone(e, all, false))
                    continue;
                const auto c = contrasts(p, e, bg, false);
                if (c.empty()) continue;
                loudest_hexagon[palette] = std::max(loudest_hexagon[palette], c.front());
            }
        }
    }
    std::cout << "palette | kind | contrast of its most distinct seventh of pixels\n";
    for (int palette = 0; palette <= 3; ++palette)
        for (const attack_case& c : cases)
            for (const std::string& kind : c.kinds)
                EXPECT_GE((measured[{palette, kind}]), 1) << "no " << kind << " in " << palette;
    for (const auto& [key, value] : least) {
        std::cout << key.first << " | " << key.second << " | " << std::fixed << std::setprecision(2)
                  << value << " (" << measured[key] << " measured)\n";
        EXPECT_GE(value, graphic_contrast) << key.first << " " << key.second;
    }
    for (int palette = 0; palette <= 3; ++palette) {
        ASSERT_TRUE(loudest_hexagon.count(palette)) << "no hexagon measured in " << palette;
        std::cout << palette << " | hexagon (loudest pixel) | " << loudest_hexagon[palette] << "\n";
        for (const auto& [key, value] : least) {
            if (key.first == palette) {
                EXPECT_LT(loudest_hexagon[palette], value) << palette << " " << key.second;
            }
        }
    }
}

// Pixels near the colour `ink` in a band of the overlay (units), on a picture of the size
// the test takes.
int ink_in_band(const picture& p, colour ink, double left, double top, double right,
                double bottom) {
    const fit_rect fit = screen_fit(view_width, view_height, p.w(), p.h());
    const double k = fit.width / view_width;
    int n = 0;
    for (int y = static_cast<int>(fit.y + top * k); y < fit.y + bottom * k; ++y)
        for (int x = static_cast<int>(fit.x + left * k); x < fit.x + right * k; ++x) {
            const colour c = colour_of(p.at(x, y));
            n += std::fabs(c.r - ink.r) + std::fabs(c.g - ink.g) + std::fabs(c.b - ink.b) < 12;
        }
    return n;
}

TEST(readability, the_title_after_a_run_sums_it_up_on_a_plate_whether_or_not_it_beat_the_record) {
    struct row {
        const char* record; // what the settings file holds before the run
        bool beaten;
    };
    const row rows[] = {{"", true}, {"[general]\nhiscore=1000\n", false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.record);
        const auto dir = temp_dir(r.beaten ? "summary_beaten" : "summary_kept");
        write_file(dir / "run.txt", "2 click play_button\n");
        // Each run starts from the same settings: the one before saved its record.
        const auto data = dir / "data";
        const auto fresh_data = [&] {
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
            if (*r.record) write_file(data / "gamedata.ini", r.record);
        };
        const std::string common =
            " --seed 1 --input " + (dir / "run.txt").string() + " --data-dir " + data.string();
        fresh_data();
        // The step the run ends in: the first with the clock stopped after it ran.
        ASSERT_EQ(run_gyre("--headless --steps 1500 --trace " + (dir / "t.jsonl").string() + common)
                      .status,
                  0);
        const auto trace = read_trace(dir / "t.jsonl");
        std::optional<std::size_t> end;
        for (std::size_t i = 1; i < trace.size() && !end; ++i)
            if (trace[i - 1].at("timer0").get<int>() >= 0 && trace[i].at("timer0").get<int>() < 0)
                end = i;
        ASSERT_TRUE(end) << "the run never ended";
        const int seconds = trace[*end].at("seconds").get<int>();
        ASSERT_GE(seconds, 1) << "a run long enough to beat an empty record";
        // Shown once the hit's flash has cleared, in the palette drawn at the hit.
        const int step = static_cast<int>(*end) + 1 + 30;
        const auto png = dir / "title.png";
        fresh_data();
        ASSERT_EQ(run_gyre("--screenshot " + png.string() + " --size 1280x720 --steps " +
                           std::to_string(step) + common)
                      .status,
                  0);
        const picture p = load_picture(png);
        ASSERT_EQ(p.w(), 1280);
        const colour ink =
            on_picture(trace[static_cast<std::size_t>(step) - 1].at("current_palette").get<int>(),
                       slot_marker);
        // Below the play button: the run's time and phase, then how it stood to the record
        // ("New record", or how far short of it), on a plate the letters stand out from.
        EXPECT_GT(ink_in_band(p, ink, 880, 790, 1680, 846), 150) << "no summary";
        EXPECT_GT(ink_in_band(p, ink, 880, 858, 1680, 906), 150) << "no word of the record";
        // Nothing more below it, but for the brackets round the marker, where it was hit.
        EXPECT_LT(ink_in_band(p, ink, 880, 910, 1220, 930) +
                      ink_in_band(p, ink, 1340, 910, 1680, 930),
                  10)
            << "a third line";
        const fit_rect fit = screen_fit(view_width, view_height, p.w(), p.h());
        const double k = fit.width / view_width;
        const colour plate =
            colour_of(p.at(static_cast<int>(fit.x + 1280 * k), static_cast<int>(fit.y + 786 * k)));
        EXPECT_GE(contrast_ratio(ink, plate), text_contrast) << "the plate behind the summary";
    }
    // At the launch no run has ended: nothing to sum up.
    const auto dir = temp_dir("summary_launch");
    const auto png = dir / "launch.png";
    ASSERT_EQ(run_gyre("--screenshot " + png.string() + " --size 1280x720 --steps 30 --seed 1 " +
                       "--data-dir " + dir.string())
                  .status,
              0);
    const picture p = load_picture(png);
    ASSERT_EQ(run_gyre("--headless --steps 30 --seed 1 --trace " + (dir / "t.jsonl").string() +
                       " --data-dir " + dir.string())
                  .status,
              0);
    const colour ink = on_picture(
        read_trace(dir / "t.jsonl").back().at("current_palette").get<int>(), slot_marker);
    EXPECT_LT(ink_in_band(p, ink, 880, 782, 1680, 900), 10);
}

} // namespace
} // namespace gyre::testing
