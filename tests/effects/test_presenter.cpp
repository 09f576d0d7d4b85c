// The presentation pass: what it draws over the world's picture, step by step, and that the
// game plays exactly the same under it.
#include "attacks/catalogue.h"
#include "director/evilsphere.h"
#include "director/play_button.h"
#include "effects/presenter.h"
#include "headless/trace.h"
#include "playfield/camera.h"
#include "playfield/hexagon.h"
#include "playfield/player.h"
#include "presentation/contrast.h"
#include "presentation/effect_art.h"
#include "presentation/view.h"
#include "projectiles/polar.h"
#include "projectiles/projectile_generator.h"
#include "projectiles/projectile_reverse.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace gyre {
namespace {

using testing::click_on;
using testing::game;
using testing::hazard_on_marker;
using testing::pressing;

bool same_place(vec2 a, vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// A launched game whose every step the pass watches.
struct presented : ::testing::Test {
    game g;
    presenter shown;

    camera& cam() { return *g.w.first<camera>(); }
    evilsphere& sphere() { return *g.w.first<evilsphere>(); }
    const frame& picture() const { return shown.picture(); }

    void run(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) {
            g.sound.begin_step(g.w.step_number() + 1);
            g.w.step(in);
            shown.present(g.w, g.sound);
        }
    }
    // A run started by a click, the director kept quiet, the play button faded away.
    void start_open_run() {
        run(1);
        run(1, click_on(g.w, kind_id::play_button));
        sphere().can_attack = 1 << 20;
        run(50);
        ASSERT_FALSE(g.w.exists(kind_id::play_button));
    }
    // The texts of the overlay, in order.
    std::vector<std::string> overlay_texts() const {
        std::vector<std::string> out;
        for (const overlay_item& it : picture().overlay)
            if (const auto* t = std::get_if<overlay_text>(&it)) out.push_back(t->text);
        return out;
    }
    bool says(const std::string& text) const {
        const auto all = overlay_texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The overlay text that says this, or null.
    const overlay_text* written(const std::string& text) const {
        for (const overlay_item& it : picture().overlay)
            if (const auto* t = std::get_if<overlay_text>(&it); t && t->text == text) return t;
        return nullptr;
    }
    std::vector<const world_item*> items_of(const sprite_info& s) const {
        std::vector<const world_item*> out;
        for (const world_item& it : picture().items)
            if (it.sprite == &s) out.push_back(&it);
        return out;
    }
    std::size_t index_of_item(const world_item* it) const {
        return static_cast<std::size_t>(it - picture().items.data());
    }
};

TEST(presentation, the_game_plays_exactly_the_same_under_the_pass) {
    // Two games from one seed and one input: runs, hits, invulnerability, a restart; one of
    // them presented every step. Their traces, every entity's fields included, agree.
    game plain, watched;
    presenter shown;
    std::ostringstream plain_trace, watched_trace;
    trace_writer plain_writer(plain_trace, true), watched_writer(watched_trace, true);
    int hits = 0;
    for (int s = 1; s <= 1300; ++s) {
        const auto input_for = [s](world& w) {
            if (s % 400 == 3) return click_on(w, kind_id::play_button);
            if (s == 500 || s == 700) return pressing(key::c);
            if (s == 1100) return game::holding({key::r});
            return game::holding(s % 300 < 120 ? std::initializer_list<key>{key::left}
                                               : std::initializer_list<key>{});
        };
        for (auto* gm : {&plain, &watched}) {
            gm->sound.begin_step(gm->w.step_number() + 1);
            gm->w.step(input_for(gm->w));
        }
        shown.present(watched.w, watched.sound);
        hits += plain.w.first<camera>()->fill == 0;
        plain_writer.write_step(plain.w, plain.sound);
        watched_writer.write_step(watched.w, watched.sound);
        ASSERT_EQ(plain_trace.str(), watched_trace.str()) << "step " << s;
        plain_trace.str("");
        watched_trace.str("");
    }
    EXPECT_GE(hits, 2) << "runs that end in a hit, with their bursts and summaries";
}

TEST_F(presented, every_threat_has_a_rim_under_it_and_the_score_stands_over_them_on_a_plate) {
    start_open_run();
    cam().keys.cheatmode = 1;
    // One of each threat on the field, the marker as well: an inward attack brings reverse
    // projectiles and their warning markers.
    sphere().start_attack(attack_by_name("att_flower_reverse_1")->number);
    for (int i = 0; i < 600 && !(g.w.exists(kind_id::projectile_reverse) &&
                                 g.w.exists(kind_id::projectile_marker));
         ++i)
        run(1);
    const vec2 c = sphere_position;
    fire_basic(g.w, {c.x + 600, c.y}, 0, 0);
    g.w.create<projectile_rotator>(c.x - 600, c.y);
    g.w.create<projectile_generator_1>(c.x, c.y + 600);
    run(1);
    const colour rim = rim_colour(picture().background);
    const std::vector<world_item>& items = picture().items;
    const world_item* sphere_item = items_of(*art_of(kind_id::evilsphere)).at(0);
    std::set<std::string_view> rimmed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const sprite_info* r = rim_of(items[i].sprite);
        if (!r) continue;
        rimmed.insert(items[i].sprite->name);
        SCOPED_TRACE(std::string(items[i].sprite->name));
        // Its rim stands before it, on it, in the colour that stands out from the field.
        const auto found = std::find_if(
            items.begin(), items.begin() + static_cast<long>(i), [&](const world_item& it) {
                return it.sprite == r && same_place(it.pos, items[i].pos);
            });
        ASSERT_NE(found, items.begin() + static_cast<long>(i)) << "no rim under it";
        EXPECT_EQ(found->tint, rim);
        EXPECT_EQ(found->angle, items[i].angle);
        EXPECT_EQ(found->scale_x, items[i].scale_x);
        // The sphere, drawn after it, would cover it.
        EXPECT_LT(index_of_item(sphere_item), i);
    }
    // The four kinds, the warning marker of the reverse projectile, the marker, and the hint
    // that rides on it until the record passes 15.
    EXPECT_EQ(rimmed.size(), 7u);
    EXPECT_TRUE(rimmed.count(art_of(kind_id::hint)->name));

    // The score: in the overlay, over every threat, where the camera put it on the turning
    // view, in its colour and labelled, on one plate it reads on over anything.
    const frame& world_picture = g.w.picture();
    EXPECT_TRUE(picture().texts.empty()) << "the world's texts are written over the play";
    ASSERT_EQ(world_picture.texts.size(), 2u);
    for (const text_item& want : world_picture.texts) {
        SCOPED_TRACE(want.text);
        const overlay_text* t = nullptr;
        for (const overlay_item& it : picture().overlay)
            if (const auto* x = std::get_if<overlay_text>(&it);
                x && x->text == want.text && x->size == font_size(want.font))
                t = x;
        ASSERT_TRUE(t) << "not written over the play";
        const vec2 at = field_to_overlay(world_picture, want.anchor);
        EXPECT_NEAR(t->pos.x, at.x, 1e-6);
        EXPECT_NEAR(t->pos.y, at.y, 1e-6);
        EXPECT_EQ(t->align, text_align::centre);
        EXPECT_EQ(t->valign, text_valign::top);
        EXPECT_EQ(t->tint, want.tint);
        EXPECT_EQ(t->caption, want.font == font_id::counter ? "TIME" : "BEST");
        EXPECT_NE(t->plate.group, 0);
        EXPECT_GT(t->plate.alpha, 0.6);
        for (const colour under : {white, black, picture().background, rim})
            EXPECT_GE(contrast_ratio(t->tint, blend(under, t->plate.fill, t->plate.alpha)),
                      text_contrast);
    }
}

TEST_F(presented, with_every_effect_off_the_picture_is_the_worlds_own) {
    shown.set_settings({false, false, false, false, false});
    start_open_run();
    fire_basic(g.w, {sphere_position.x + 600, sphere_position.y}, 0, 0);
    run(1, pressing(key::c));
    ASSERT_EQ(cam().keys.cheatmode, 1);
    const std::vector<world_item>& want = g.w.picture().items;
    ASSERT_EQ(picture().items.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(picture().items[i].sprite, want[i].sprite) << i;
        EXPECT_EQ(picture().items[i].alpha, want[i].alpha) << i;
        EXPECT_EQ(picture().items[i].scale_x, want[i].scale_x) << i;
        EXPECT_EQ(picture().items[i].tint, want[i].tint) << i;
    }
    // Over the world's picture, only the score, written on its plate.
    for (const std::string& t : overlay_texts()) EXPECT_TRUE(t == "0" || t == "1") << t;
    EXPECT_FALSE(says("INVULNERABLE (C)"));
}

TEST_F(presented, the_sphere_swells_on_the_beat_and_settles) {
    struct cue_at {
        int step;         // steps after the first of the case
        const char* name; // what is cued then
    };
    struct row {
        std::vector<cue_at> cues;
        std::vector<std::pair<int, double>> swell; // steps after the first, and the swell then
    };
    const double beat = run_watch::beat_pulse, stab = run_watch::stab_pulse;
    const auto settle = [](double a, int n) {
        const double t = n / static_cast<double>(run_watch::pulse_steps);
        return a * (1 - t) * (1 - t);
    };
    const row rows[] = {
        // A kick: full at once, fading over the settling steps, gone after them.
        {{{0, "kick"}}, {{0, beat}, {5, settle(beat, 5)}, {10, 0}, {30, 0}}},
        {{{0, "muffled_bass_1"}}, {{0, beat}, {3, settle(beat, 3)}}},
        // A stab swells twice as far.
        {{{0, "drop_stab_2"}}, {{0, stab}, {4, settle(stab, 4)}}},
        {{{0, "drop_stab_1"}}, {{0, stab}}},
        // A kick does not cut a stab short while the stab is the stronger.
        {{{0, "drop_stab_1"}, {2, "kick"}}, {{2, settle(stab, 2)}}},
        // ... and takes over once the stab has faded below it.
        {{{0, "drop_stab_1"}, {6, "kick"}}, {{6, beat}, {7, settle(beat, 1)}}},
        // Other sounds leave it at rest.
        {{{0, "snare"}, {1, "dubstep_growl_1"}}, {{0, 0}, {1, 0}}},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        recording_sound cues;
        // Whatever swelled before settles, in steps that cue nothing.
        for (int n = 0; n <= run_watch::pulse_steps; ++n) {
            cues.begin_step(g.w.step_number() + 1);
            g.w.step({});
            shown.present(g.w, cues);
        }
        int last = 0;
        for (const auto& [n, swell] : rows[r].swell) last = std::max(last, n);
        for (int n = 0; n <= last; ++n) {
            cues.begin_step(g.w.step_number() + 1);
            for (const cue_at& c : rows[r].cues)
                if (c.step == n) cues.play(c.name);
            g.w.step({});
            shown.present(g.w, cues);
            const world_item* drawn = items_of(*art_of(kind_id::evilsphere)).at(0);
            const world_item* own = nullptr;
            for (const world_item& it : g.w.picture().items)
                if (it.sprite == art_of(kind_id::evilsphere)) own = &it;
            ASSERT_TRUE(own);
            for (const auto& [at, swell] : rows[r].swell)
                if (at == n) {
                    EXPECT_NEAR(drawn->scale_x, own->scale_x * (1 + swell), 1e-12) << n;
                }
            EXPECT_EQ(drawn->scale_x, drawn->scale_y);
        }
    }
}

TEST_F(presented, a_hit_bursts_at_the_marker_and_is_gone_within_half_a_second) {
    start_open_run();
    const vec2 at = g.w.first<player>()->pos();
    hazard_on_marker(g.w);
    run(1);
    ASSERT_TRUE(g.w.exists(kind_id::play_button)) << "the run ended";
    const sprite_info& ring = sprite_of(effect_sprite::ring);
    double last_scale = 0, last_alpha = 2;
    for (int n = 0; n < 40; ++n) {
        const auto rings = items_of(ring);
        if (n < run_watch::hit_steps) {
            ASSERT_EQ(rings.size(), 1u) << n;
            EXPECT_TRUE(same_place(rings[0]->pos, at));
            EXPECT_GT(rings[0]->scale_x, last_scale) << "it grows";
            EXPECT_LT(rings[0]->alpha, last_alpha) << "and fades";
            last_scale = rings[0]->scale_x;
            last_alpha = rings[0]->alpha;
            EXPECT_FALSE(items_of(sprite_of(effect_sprite::shard)).empty());
        } else {
            EXPECT_TRUE(rings.empty()) << n;
            EXPECT_TRUE(items_of(sprite_of(effect_sprite::shard)).empty()) << n;
        }
        run(1);
    }
    EXPECT_LT(run_watch::hit_steps, steps_per_second / 2);
}

TEST_F(presented, what_hit_the_marker_is_shown_where_it_hit_in_brackets_as_it_flies_on) {
    start_open_run();
    const vec2 at = g.w.first<player>()->pos();
    // The bolt that hits flies on to the right; another, clear of the marker, flies beside it.
    const projectile_basic& bolt = fire_basic(g.w, at, 0, 6);
    const std::uint64_t hit_by = bolt.id;
    const std::uint64_t beside = fire_basic(g.w, {at.x, at.y - 300}, 0, 6).id;
    run(1);
    ASSERT_TRUE(g.w.exists(kind_id::play_button)) << "the run ended";
    const auto item_of = [&](std::uint64_t id) -> const world_item* {
        for (const world_item& it : picture().items)
            if (it.id == picture_id(id)) return &it;
        return nullptr;
    };
    ASSERT_TRUE(item_of(hit_by));
    const world_item struck = *item_of(hit_by);
    const sprite_info& mark = sprite_of(effect_sprite::target);
    const colour ink = cam().slot(slot_marker);
    int marked = 0;
    for (int n = 0; n < run_watch::hit_mark_steps + 10; ++n) {
        const auto marks = items_of(mark);
        ASSERT_TRUE(item_of(hit_by)) << "the bolt flies on";
        if (n < run_watch::hit_mark_steps - 1) {
            ASSERT_EQ(marks.size(), 1u) << n;
            // The bolt as it stood when it hit, the brackets round it in the score's colour,
            // over everything the world drew; the bolt beside it is not marked.
            EXPECT_TRUE(same_place(marks[0]->pos, struck.pos)) << n;
            EXPECT_GT(marks[0]->alpha, 0);
            std::vector<const world_item*> ghosts;
            for (const world_item* b : items_of(*struck.sprite))
                if (b->id != picture_id(hit_by) && b->id != picture_id(beside)) ghosts.push_back(b);
            ASSERT_EQ(ghosts.size(), 1u) << n;
            EXPECT_TRUE(same_place(ghosts[0]->pos, struck.pos));
            EXPECT_EQ(ghosts[0]->angle, struck.angle);
            EXPECT_EQ(ghosts[0]->tint, struck.tint);
            EXPECT_EQ(marks[0]->tint, ink);
            EXPECT_GT(index_of_item(ghosts[0]), index_of_item(item_of(beside)));
            EXPECT_GT(index_of_item(marks[0]), index_of_item(ghosts[0]));
            const auto rims = items_of(sprite_of(effect_sprite::target_rim));
            ASSERT_EQ(rims.size(), 1u);
            EXPECT_LT(index_of_item(rims[0]), index_of_item(marks[0]));
            if (n > 0) {
                EXPECT_FALSE(same_place(item_of(hit_by)->pos, struck.pos)) << "it flies on";
            }
            ++marked;
        } else if (n >= run_watch::hit_mark_steps) {
            EXPECT_TRUE(marks.empty()) << n;
        }
        run(1);
    }
    EXPECT_GE(marked, 2 * steps_per_second) << "long enough to find it at a glance";

    // A run that starts puts the mark away at once.
    run(1, click_on(g.w, kind_id::play_button));
    g.w.first<camera>()->keys.cheatmode = 1;
    hazard_on_marker(g.w);
    run(1);
    EXPECT_TRUE(items_of(mark).empty()) << "nothing is marked while invulnerable";
}

TEST(presentation, the_title_after_a_run_says_its_time_its_phase_and_how_far_from_the_record) {
    struct row {
        std::optional<double> stored; // the record before the run
        int seconds;                  // the run's time
        int phase;                    // the phase it reached
        std::string margin;           // how it stood to the record
    };
    const row rows[] = {
        {std::nullopt, 3, 1, "New record"},        {2, 3, 1, "New record, 1 s past the old one"},
        {3, 3, 1, "Level with your best"},         {1000, 3, 1, "997 s short of your best"},
        {1000, 20, 3, "980 s short of your best"}, {std::nullopt, 0, 1, ""}};
    const auto time_of = [](const row& r) {
        return "TIME " + std::to_string(r.seconds) + "   \u00b7   PHASE " + std::to_string(r.phase);
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.margin);
        game g{std::nullopt, false};
        if (r.stored) g.storage.values["general/hiscore"] = *r.stored;
        g.w.start();
        presenter shown;
        const auto run = [&](int n, const input_frame& in = {}) {
            for (int i = 0; i < n; ++i) {
                g.sound.begin_step(g.w.step_number() + 1);
                g.w.step(in);
                shown.present(g.w, g.sound);
            }
        };
        const auto says = [&](const std::string& text) {
            for (const overlay_item& it : shown.picture().overlay)
                if (const auto* t = std::get_if<overlay_text>(&it); t && t->text == text)
                    return true;
            return false;
        };
        const auto written_now = [&] {
            std::vector<std::string> out;
            for (const overlay_item& it : shown.picture().overlay)
                if (const auto* t = std::get_if<overlay_text>(&it)) out.push_back(t->text);
            return out;
        };
        run(1);
        EXPECT_FALSE(says(time_of(r))) << "nothing to sum up at the launch";
        run(1, click_on(g.w, kind_id::play_button));
        g.w.first<evilsphere>()->can_attack = 1 << 20;
        g.w.first<camera>()->keys.cheatmode = 1; // the button's fade must not end a quick run early
        run(r.seconds * steps_per_second + 55);
        g.w.first<camera>()->keys.cheatmode = 0;
        ASSERT_EQ(g.w.first<camera>()->seconds, r.seconds);
        hazard_on_marker(g.w);
        run(1);
        ASSERT_TRUE(g.w.exists(kind_id::play_button));
        run(30); // the flash clears
        // The time and the phase the run reached, then how it stood to the record.
        const std::string time = time_of(r);
        EXPECT_TRUE(says(time));
        if (!r.margin.empty()) {
            EXPECT_TRUE(says(r.margin));
        } else {
            // With no record yet and none made, there is nothing to measure the run against.
            for (const std::string& t : written_now())
                EXPECT_EQ(t.find("best"), std::string::npos) << t;
        }
        // The next run puts it away with the play button.
        run(1, click_on(g.w, kind_id::play_button));
        run(52);
        if (!r.margin.empty()) {
            EXPECT_FALSE(says(r.margin));
        }
        EXPECT_FALSE(says(time));
    }
}

TEST_F(presented, a_phase_rise_is_announced_and_fades_within_a_second) {
    start_open_run();
    ASSERT_EQ(sphere().phase, 1);
    EXPECT_FALSE(written("PHASE 1")) << "the first phase opens the run, it does not rise";
    cam().seconds = 3;
    // The next tick passes 3 seconds: the director rises to phase 2 within the second.
    for (int i = 0; i < 2 * steps_per_second && sphere().phase == 1; ++i) run(1);
    ASSERT_EQ(sphere().phase, 2);
    const overlay_text* notice = written("PHASE 2");
    ASSERT_TRUE(notice) << "announced in the step it rose in";
    double alpha = notice->alpha;
    EXPECT_EQ(alpha, 1);
    int shown_steps = 1;
    for (; shown_steps < 2 * steps_per_second; ++shown_steps) {
        run(1);
        const overlay_text* t = written("PHASE 2");
        if (!t) break;
        EXPECT_LE(t->alpha, alpha);
        // On a plate of its own, which keeps it readable over whatever passes behind it.
        EXPECT_NE(t->plate.group, 0);
        EXPECT_GE(contrast_ratio(t->tint, blend(white, t->plate.fill, t->plate.alpha)),
                  text_contrast);
        alpha = t->alpha;
    }
    EXPECT_GT(shown_steps, steps_per_second / 2);
    EXPECT_LE(shown_steps, steps_per_second);
}

TEST_F(presented, the_badge_shows_while_invulnerable) {
    run(1);
    EXPECT_FALSE(says("INVULNERABLE (C)"));
    run(1, pressing(key::c));
    EXPECT_TRUE(says("INVULNERABLE (C)"));
    run(20);
    EXPECT_TRUE(says("INVULNERABLE (C)"));
    run(1, pressing(key::c));
    EXPECT_FALSE(says("INVULNERABLE (C)"));
}

TEST_F(presented, the_controls_card_comes_and_goes_with_f1_and_a_run_puts_it_away) {
    run(1);
    EXPECT_TRUE(shown.screen_overlay().empty());
    shown.toggle_controls_card();
    // Up at once, even before another step: every control of the game is on it.
    std::string card;
    for (const overlay_item& it : shown.screen_overlay())
        if (const auto* t = std::get_if<overlay_text>(&it)) card += t->text + "\n";
    for (const char* line : {"Left, A", "Right, D", "start a run", "R (held)", "Backspace", "C",
                             "F11, Alt+Enter", "F12", "F1", "S", "W", "F", "Pad A", "Pad Back"})
        EXPECT_NE(card.find(line), std::string::npos) << line;
    run(30);
    EXPECT_FALSE(shown.screen_overlay().empty()) << "it stays while nothing starts";
    shown.toggle_controls_card();
    EXPECT_TRUE(shown.screen_overlay().empty());
    shown.toggle_controls_card();
    run(1, click_on(g.w, kind_id::play_button));
    EXPECT_TRUE(shown.screen_overlay().empty()) << "a run that starts puts it away";
    EXPECT_FALSE(shown.controls_card_shown());
}

TEST_F(presented, hexagons_stay_faint_at_rest_in_every_palette_and_flash_as_bright_as_ever) {
    sphere().can_attack = 1 << 20; // no heartbeat flashes them meanwhile
    for (int p = 0; p <= 3; ++p) {
        SCOPED_TRACE(p);
        cam().current_palette = p;
        run(25); // every flash has faded
        const colour bg = cam().slot(slot_background);
        for (const world_item* it : items_of(*art_of(kind_id::hexagon_particle))) {
            ASSERT_NEAR(it->tint.g, cam().slot(slot_hexagon).g, 1e-9);
            EXPECT_LE(contrast_ratio(blend(bg, it->tint, it->alpha), bg), hexagon_contrast + 1e-6);
        }
        // A full flash shows them at full strength again.
        g.w.each_of<hexagon_particle>([](hexagon_particle& h) { h.fill = 0; });
        run(1);
        for (const world_item* it : items_of(*art_of(kind_id::hexagon_particle))) {
            ASSERT_EQ(it->tint, white);
            EXPECT_DOUBLE_EQ(it->alpha, 1);
        }
    }
}

} // namespace
} // namespace gyre
