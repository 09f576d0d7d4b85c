#pragma once
// A game whose settings are put in place before its launch, with ways to start, leave open and
// end its runs, for the tests of the run clock, the hit and the keys.
#include "core/field.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "settings/keys.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre::testing {

/// A game whose settings are put in place before the launch.
struct runs : ::testing::Test {
    game g{std::nullopt, false};
    camera& cam() { return *g.w.first<camera>(); }
    evilsphere& sphere() { return *g.w.first<evilsphere>(); }
    player& marker() { return *g.w.first<player>(); }
    int count(kind_id k) { return g.w.count(k); }
    std::optional<double> stored(const char* key) {
        auto it = g.storage.values.find(std::string(settings_section) + "/" + key);
        if (it == g.storage.values.end()) return std::nullopt;
        return it->second;
    }
    void store(const char* key, double v) {
        g.storage.values[std::string(settings_section) + "/" + key] = v;
    }

    // One title step so the button takes its place, then the start click. The
    // director is kept quiet unless asked, so a still marker is hit only on purpose.
    void start_run(bool quiet = true) {
        g.run(1);
        g.run(1, click_on(g.w, kind_id::play_button));
        if (quiet) sphere().can_attack = 1 << 20;
    }
    // Starts a run and lets the play button fade, so the next hit counts.
    void start_open_run() {
        start_run();
        g.run(50);
        ASSERT_FALSE(g.w.exists(kind_id::play_button));
    }
    // One hit on the marker, taken in the next step.
    void hit() {
        hazard_on_marker(g.w);
        g.run(1);
    }
};

} // namespace gyre::testing
