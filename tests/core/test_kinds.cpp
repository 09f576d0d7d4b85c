#include "core/world.h"
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace gyre {
namespace {

// An entity of kind k that overrides nothing: it draws its kind's artwork and nothing else.
template <kind_id k> class plain final : public entity {
  public:
    static constexpr kind_id kind_of = k;
};

// Counts its countdowns; a kind's class may take handlers from a base of its own.
class ticking : public entity {
  public:
    int ticks = 0;
    void timer(world&) override { ++ticks; }
};

// Counts its steps as well as the countdowns of its base.
class ticking_stepper final : public ticking {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_generator_1;
    int steps = 0;
    void step(world&) override { ++steps; }
};

// Both move in the motion phase, as every kind does that does not step in runs.
static_assert(handlers_of<plain<kind_id::projectile_basic>>() == on_motion);
static_assert(handlers_of<ticking_stepper>() == (on_timer | on_step | on_motion));

struct kinds_test : ::testing::Test {
    silent_sound sound;
    no_storage storage;
    fixed_seed seeds{1};
    world w{services{sound, storage, seeds}, nullptr};
};

TEST(kinds, every_name_leads_back_to_its_kind_and_no_other_name_to_any) {
    for (std::size_t i = 0; i < kind_count; ++i) {
        const auto k = static_cast<kind_id>(i);
        EXPECT_EQ(kind_from_name(kind_name(k)), k) << kind_name(k);
    }
    for (std::string_view unknown : {"", "projectile", "Camera", "camera ", "count"})
        EXPECT_EQ(kind_from_name(unknown), std::nullopt) << '"' << unknown << '"';
}

TEST(kinds, a_row_that_leaves_out_its_tint_or_a_threats_rim_is_incomplete) {
    const sprite_info art{"spr_new", 10, 10, 5, 5, 1, {-4, -4, 4, 4}, 1};
    const struct {
        const char* what;
        kind_descriptor row;
        bool complete;
    } cases[] = {
        {"a threat with all of it",
         {kind_id::projectile_basic, "p", kind_id::hazard_parent, 70, art, slot_projectile,
          "spr_new_rim"},
         true},
        {"a drawn kind without its tint",
         {kind_id::hint, "h", kind_id::count, 110, art, tint_unset, "spr_new_rim"},
         false},
        {"a backdrop drawn white", {kind_id::hint, "h", kind_id::count, 20, art, untinted}, true},
        {"a threat without its rim",
         {kind_id::projectile_basic, "p", kind_id::hazard_parent, 70, art, slot_projectile},
         false},
        {"a slot past the palette's",
         {kind_id::hint, "h", kind_id::count, 110, art, slot_projectile + 1},
         false},
        {"a kind never drawn",
         {kind_id::mouse, "m", kind_id::count, not_drawn, std::nullopt},
         true},
        {"a rim for a kind never drawn",
         {kind_id::mouse, "m", kind_id::count, not_drawn, std::nullopt, tint_unset, "spr_rim"},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kind_row_gap(c.row).empty(), c.complete) << c.what << ": " << kind_row_gap(c.row);
    for (const kind_descriptor& d : kinds) EXPECT_EQ(kind_row_gap(d), "") << d.name;
}

TEST_F(kinds_test, an_operation_on_a_family_reaches_its_members_and_only_them) {
    w.create<plain<kind_id::projectile_basic>>(0, 0);
    w.create<plain<kind_id::projectile_rotator>>(0, 0);
    w.create<plain<kind_id::projectile_marker>>(0, 0); // a warning marker is no hazard
    EXPECT_EQ(w.count(kind_id::hazard_parent), 2);
    w.remove_all(kind_id::hazard_parent);
    EXPECT_EQ(w.count(kind_id::hazard_parent), 0);
    EXPECT_EQ(w.count(kind_id::projectile_marker), 1);
}

TEST_F(kinds_test, entities_wear_their_kinds_artwork_and_are_drawn_back_to_front_by_layer) {
    // Made front to back, so that creation order alone would draw them the wrong way round.
    w.create<plain<kind_id::player>>(0, 0);
    w.create<plain<kind_id::evilsphere>>(0, 0);
    w.create<plain<kind_id::projectile_basic>>(0, 0);
    w.create<plain<kind_id::projectile_marker>>(0, 0);
    w.create<plain<kind_id::hexagon_particle>>(0, 0);
    w.create<plain<kind_id::mouse>>(0, 0); // never drawn
    w.step({});
    // The sphere under the threats, which must never hide behind it.
    const kind_id back_to_front[] = {kind_id::hexagon_particle, kind_id::evilsphere,
                                     kind_id::projectile_marker, kind_id::projectile_basic,
                                     kind_id::player};
    std::vector<const sprite_info*> want, got;
    for (kind_id k : back_to_front) {
        ASSERT_NE(art_of(k), nullptr) << kind_name(k);
        want.push_back(art_of(k));
    }
    for (const world_item& item : w.picture().items) got.push_back(item.sprite);
    EXPECT_EQ(got, want);
}

TEST_F(kinds_test, a_class_gets_the_handlers_it_overrides_its_bases_included) {
    auto& e = w.create<ticking_stepper>(0, 0);
    e.timer0 = 2;
    for (int i = 0; i < 3; ++i) w.step({});
    EXPECT_EQ(e.steps, 3);
    EXPECT_EQ(e.ticks, 1);
}

} // namespace
} // namespace gyre
