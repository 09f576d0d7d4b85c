#include "core/handle.h"
#include "core/world.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gyre {
namespace {

std::vector<std::string>* journal = nullptr; // what the probes did, in order

// An entity that notes every handler it gets.
class probe final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_rotator;
    std::string name = "p";
    void note(const char* what) { journal->push_back(name + ":" + what); }
    void begin_step(world&) override { note("begin"); }
    void advance(world&) override { note("advance"); }
    void timer(world&) override { note("timer"); }
    void keys_held(world&, const input_frame&) override { note("held"); }
    void keys_pressed(world&, const input_frame&) override { note("pressed"); }
    void mouse_held(world&) override { note("mouse"); }
    void step(world&) override { note("step"); }
    void end_step(world&) override { note("end"); }
};

// Creates a probe during its step, and removes a given entity in its begin step.
class maker final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_basic;
    entity* victim = nullptr;
    bool made = false;
    void begin_step(world& w) override {
        if (victim) w.remove(*victim);
    }
    void step(world& w) override {
        if (made) return;
        made = true;
        auto& p = w.create<probe>(0, 0);
        p.name = "new";
    }
};

// Steps in runs: notes each run as it starts, then each member; the first member of
// the first run it ever steps removes the next one and makes a new runner.
class runner final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_reverse;
    std::string name = "r";
    static inline bool acted = false;
    static void step_run(world& w, const entity_run& run) {
        journal->push_back("run");
        run.each<runner>([&w](runner& r) {
            journal->push_back(r.name + ":step");
            if (acted || !r.next) return;
            acted = true;
            w.remove(*r.next);
            w.create<runner>(0, 0).name = "made";
        });
    }
    void step(world&) override { journal->push_back(name + ":alone"); }
    runner* next = nullptr;
};

// Flies in runs and notes where it stands when its step comes; the first one ever
// stepped launches a pair during the step phase: one of its own kind and a probe.
class flier final : public entity {
  public:
    static constexpr kind_id kind_of = kind_id::projectile_generator_1;
    static inline std::vector<double>* seen = nullptr;
    static inline bool launched = false;
    static void step_run(world& w, const entity_run& run) {
        run.each<flier>([&w](flier& f) {
            seen->push_back(f.y);
            if (launched) return;
            launched = true;
            launch_up(w.create<flier>(0, 100));
            launch_up(w.create<probe>(0, 100));
        });
    }
    static void launch_up(entity& e) {
        e.move_direction = 90;
        e.move_speed = 4;
    }
};

struct world_test : ::testing::Test {
    silent_sound sound;
    no_storage storage;
    fixed_seed seeds{1};
    world w{services{sound, storage, seeds}, nullptr};
    std::vector<std::string> log;
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
};

TEST_F(world_test, phases_run_in_their_fixed_order) {
    auto& p = w.create<probe>(0, 0);
    p.timer0 = 2;
    w.step({});
    log.clear();
    input_frame in;
    in.button = true;
    w.step(in);
    const std::vector<std::string> expected{"p:begin",   "p:advance", "p:timer", "p:held",
                                            "p:pressed", "p:mouse",   "p:step",  "p:end"};
    EXPECT_EQ(log, expected);
}

TEST_F(world_test, an_entity_made_during_a_phase_joins_from_the_next_phase) {
    w.create<maker>(0, 0);
    w.step({});
    // Made in the step phase: it misses that phase but gets the end of the step.
    EXPECT_EQ(log, std::vector<std::string>{"new:end"});
    EXPECT_EQ(w.created_in_step()[index_of(kind_id::projectile_rotator)], 1);
}

TEST_F(world_test, a_kind_stepping_in_runs_keeps_creation_order_with_other_kinds) {
    runner::acted = false;
    auto make_runner = [this](const char* name) -> runner& {
        auto& r = w.create<runner>(0, 0);
        r.name = name;
        return r;
    };
    runner& a = make_runner("a");
    a.next = &make_runner("b");
    make_runner("c");
    w.create<probe>(0, 0).name = "p";
    make_runner("d");
    w.step({});
    // a removes b (skipped) and makes a runner that waits for the next step phase; the
    // probe between c and d splits the runs.
    const auto steps = [this] {
        std::vector<std::string> out;
        for (const std::string& s : log)
            if (s == "run" || s.ends_with(":step") || s.ends_with(":alone")) out.push_back(s);
        return out;
    };
    EXPECT_EQ(steps(),
              (std::vector<std::string>{"run", "a:step", "c:step", "p:step", "run", "d:step"}));
    // With b gone, the runs are cut again: the new one joins d's.
    log.clear();
    w.step({});
    EXPECT_EQ(steps(), (std::vector<std::string>{"run", "a:step", "c:step", "p:step", "run",
                                                 "d:step", "made:step"}));
}

TEST_F(world_test, removal_takes_effect_at_once) {
    auto& victim = w.create<probe>(0, 0);
    auto& m = w.create<maker>(0, 0);
    m.made = true;
    m.victim = &victim;
    // The maker stands after the victim: the victim's own begin step still ran.
    w.step({});
    EXPECT_EQ(log, std::vector<std::string>{"p:begin"});
    EXPECT_EQ(w.count(kind_id::projectile_rotator), 0);
    EXPECT_EQ(w.first<probe>(), nullptr);
}

TEST_F(world_test, a_handle_knows_when_its_entity_is_gone) {
    auto& p = w.create<probe>(0, 0);
    handle<probe> h(w, p);
    EXPECT_EQ(h.get(w), &p);
    w.remove(p);
    EXPECT_EQ(h.get(w), nullptr); // removed, not yet pruned
    w.step({});
    auto& q = w.create<probe>(0, 0); // may reuse the slot and the memory
    EXPECT_EQ(h.get(w), nullptr);
    EXPECT_EQ(handle<probe>(w, q).get(w), &q);
}

TEST_F(world_test, timers_fire_on_reaching_zero_and_stop) {
    auto& p = w.create<probe>(0, 0);
    p.timer0 = 3;
    std::vector<int> fired;
    for (int s = 0; s < 5; ++s) {
        log.clear();
        w.step({});
        fired.push_back(std::count(log.begin(), log.end(), std::string("p:timer")) ? 1 : 0);
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(p.timer0, -1);
}

TEST_F(world_test, straight_motion_follows_the_heading) {
    auto& p = w.create<probe>(100, 100);
    p.move_direction = 90; // up
    p.move_speed = 4;
    w.step({});
    w.step({});
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 92, 1e-9);
    p.move_direction = 180; // a new heading takes effect at once
    w.step({});
    EXPECT_NEAR(p.x, 96, 1e-9);
}

TEST_F(world_test, a_kind_stepping_in_runs_moves_as_the_motion_phase_would) {
    std::vector<double> seen;
    flier::seen = &seen;
    flier::launched = false;
    // A pair made before the step, then a pair made during the step phase.
    auto& first = w.create<flier>(0, 100);
    auto& beside = w.create<probe>(0, 100);
    flier::launch_up(first);
    flier::launch_up(beside);
    w.step({});
    EXPECT_EQ(seen, std::vector<double>{100}); // its step sees where it stood, not yet moved
    std::vector<flier*> fliers;
    std::vector<probe*> probes;
    w.each_of<flier>([&](flier& f) { fliers.push_back(&f); });
    w.each_of<probe>([&](probe& p) { probes.push_back(&p); });
    ASSERT_EQ(fliers.size(), 2u);
    ASSERT_EQ(probes.size(), 2u);
    // The second pair was made during the step phase, too late for the run: it moved in
    // that step all the same, as every entity made before the motion phase does.
    for (int steps = 1; steps <= 3; ++steps) {
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(fliers[k]->y, 100 - 4 * steps)
                << "flier " << k << " after step " << steps;
            EXPECT_EQ(fliers[k]->y, probes[k]->y) << "pair " << k << " after step " << steps;
        }
        w.step({});
    }
    flier::seen = nullptr;
}

TEST_F(world_test, pruning_closes_every_list_up_as_it_was_whether_few_die_or_many) {
    // Runners step in runs, probes one by one between them; all of them move. However
    // many die, each list must come out as the survivors in creation order, and the runs
    // cut where the kind changes.
    constexpr int field = 240, every_tenth_a_probe = 10;
    struct pattern {
        const char* what;
        bool (*dies)(int k);
    };
    const pattern patterns[] = {
        {"one in a run", [](int k) { return k == 5; }},
        {"the first and the last", [](int k) { return k == 0 || k == field - 1; }},
        {"a probe, so the runs on either side join", [](int k) { return k == 30; }},
        {"a whole run, so the probes on either side meet", [](int k) { return k > 40 && k < 50; }},
        {"a scattered dozen", [](int k) { return k % 20 == 7; }},
        {"most of the field", [](int k) { return k % 4 != 0; }},
        {"all of it", [](int) { return true; }},
    };
    for (const pattern& p : patterns) {
        SCOPED_TRACE(p.what);
        w.start();
        runner::acted = true; // the runners only note their steps
        std::vector<entity*> made;
        for (int k = 0; k < field; ++k) {
            const std::string name = std::to_string(k);
            entity* e;
            if (k % every_tenth_a_probe == 0) {
                auto& probe_ = w.create<probe>(0, 100);
                probe_.name = name;
                e = &probe_;
            } else {
                auto& r = w.create<runner>(0, 100);
                r.name = name;
                e = &r;
            }
            e->move_direction = 90;
            e->move_speed = 1;
            made.push_back(e);
        }
        w.step({});
        std::vector<entity*> survivors;
        for (int k = 0; k < field; ++k) {
            if (p.dies(k))
                w.remove(*made[static_cast<std::size_t>(k)]);
            else
                survivors.push_back(made[static_cast<std::size_t>(k)]);
        }
        w.step({}); // pruned at its end
        // New ones take the blocks of the dead: a list still holding one of those would
        // give its new owner a second turn.
        for (int k = 0; k < field; ++k) {
            if (!p.dies(k)) continue;
            auto& fresh = w.create<probe>(0, 98);
            fresh.name = "new" + std::to_string(k);
            fresh.move_direction = 90;
            fresh.move_speed = 1;
            survivors.push_back(&fresh);
        }
        log.clear();
        w.step({});

        EXPECT_TRUE(std::equal(w.entities().begin(), w.entities().end(), survivors.begin(),
                               survivors.end()));
        std::vector<std::string> steps, begins, expected_steps, expected_begins;
        for (const std::string& s : log)
            if (s == "run" || s.ends_with(":step"))
                steps.push_back(s);
            else if (s.ends_with(":begin"))
                begins.push_back(s);
        bool in_run = false;
        for (entity* e : survivors) {
            const bool is_runner = e->kind == runner::kind_of;
            const std::string& name =
                is_runner ? static_cast<runner*>(e)->name : static_cast<probe*>(e)->name;
            if (is_runner && !in_run) expected_steps.push_back("run");
            in_run = is_runner;
            expected_steps.push_back(name + ":step");
            if (!is_runner) expected_begins.push_back(name + ":begin");
        }
        EXPECT_EQ(steps, expected_steps);
        EXPECT_EQ(begins, expected_begins);
        // Every survivor moved once in each step.
        for (entity* e : survivors) EXPECT_DOUBLE_EQ(e->y, 97) << e->id;
        // Each kind's own list, in creation order.
        std::vector<entity*> runners, probes, expected_runners, expected_probes;
        w.each_of<runner>([&](runner& r) { runners.push_back(&r); });
        w.each_of<probe>([&](probe& q) { probes.push_back(&q); });
        for (entity* e : survivors)
            (e->kind == runner::kind_of ? expected_runners : expected_probes).push_back(e);
        EXPECT_EQ(runners, expected_runners);
        EXPECT_EQ(probes, expected_probes);
    }
}

TEST(boxes, gap_between_turned_boxes) {
    const sprite_info bar{"bar", 40, 10, 20, 5, 1, {-20, -5, 20, 5}, 1};
    const box flat = sprite_box(bar, {0, 0}, 0, 1, 1);
    EXPECT_DOUBLE_EQ(flat.right - flat.left, 40);
    const box upright = sprite_box(bar, {0, 0}, 90, 1, 1);
    EXPECT_NEAR(upright.bottom - upright.top, 40, 1e-9);
    EXPECT_NEAR(upright.right - upright.left, 10, 1e-9);
    const box scaled = sprite_box(bar, {0, 0}, 0, 0.5, 2);
    EXPECT_DOUBLE_EQ(scaled.right - scaled.left, 20);
    EXPECT_DOUBLE_EQ(box_gap({0, 0, 10, 10}, {13, 0, 20, 10}), 3);
    EXPECT_DOUBLE_EQ(box_gap({0, 0, 10, 10}, {13, 14, 20, 20}), 5);
    EXPECT_DOUBLE_EQ(box_gap({0, 0, 10, 10}, {5, 5, 20, 20}), 0);
}

TEST(boxes, contact_needs_the_turned_shapes_to_meet) {
    const local_rect thin{-20, -2, 20, 2};
    // Two thin bars crossing in an X overlap; side by side with a gap they do not.
    EXPECT_TRUE(shapes_overlap(thin, {0, 0}, 45, 1, 1, thin, {0, 0}, -45, 1, 1));
    EXPECT_FALSE(shapes_overlap(thin, {0, 0}, 0, 1, 1, thin, {0, 5}, 0, 1, 1));
    // Axis boxes would overlap here, the turned bars do not.
    EXPECT_FALSE(shapes_overlap(thin, {0, 0}, 45, 1, 1, thin, {12, 12}, 45, 1, 1));
    EXPECT_TRUE(shape_contains(thin, {0, 0}, 90, 1, 1, {0, -15}));
    EXPECT_FALSE(shape_contains(thin, {0, 0}, 90, 1, 1, {15, 0}));
}

} // namespace
} // namespace gyre
