/*
 * Searches a hazard field from the 360 whole start angles and folds the plans into one record per
 * attack. analyse_attack records the field and passes it to analyse_field, which plans each start
 * afresh or, when the field holds aimed rings alone, plans start 0 and replays that path turned to
 * the others. Both ways end in note, which keeps the worst figures so far. analyse_attacks runs
 * this as one task per attack, and analysis_table turns the records into text.
 */
#include "search/analysis.h"
#include "attacks/catalogue.h"
#include "core/threads.h"
#include "search/recorder.h"
#include <algorithm>
#include <cstdio>
#include <future>
#include <map>

namespace gyre {

namespace {

// Whether nothing in a field but rings aimed at the marker: then the whole field turns
// with the start, and a path from one start, turned, is a path from every other.
bool only_aimed(const hazard_field& f) {
    if (f.rings.empty()) return false;
    for (const field_step& s : f.steps)
        if (!s.hazards.empty()) return false;
    return true;
}

// Works out at once the flights the turned copies of a path will meet.
void prepare_turned(const hazard_field& f, const survival_plan& p, shape_tables& tables) {
    std::map<double, std::vector<double>> by_speed;
    for (const aimed_ring& r : f.rings) {
        const int fire = r.fire_step;
        // angles[k] is where the marker stands after step k + 1, and a ring is aimed at where it
        // stood in the step before firing: a ring of step 5 reads angles[3], the angle of step 4.
        // A ring of step 1 is aimed at the start, here 0.
        const double aim = fire == 1 ? 0 : p.angles[static_cast<std::size_t>(fire - 2)];
        for (int turn = 0; turn < 360; ++turn)
            for (double m : r.angles) by_speed[r.speed].push_back(aim + turn + m);
    }
    for (auto& [speed, ps] : by_speed) tables.prepare_flights(ps, speed);
}

void note(attack_analysis& out, int start, const survival_plan& p, const safe_band& band) {
    if (!p.survives) {
        out.survivable = false;
        // Starts are noted in rising order, so this keeps the lowest doomed one. A doomed start
        // returns before it can touch the clearance and band figures.
        if (out.impossible_start < 0) {
            out.impossible_start = start;
            out.impossible_step = p.death_step;
        }
        return;
    }
    // Strictly less, so among equal starts the first noted stays, and the defaults stand when
    // nothing falls below them.
    if (p.least_clearance < out.tightest) {
        out.tightest = p.least_clearance;
        out.tightest_exact = p.widest;
        out.tightest_start = start;
        out.tightest_step = p.tightest.empty() ? 0 : p.tightest.front();
    }
    if (band.width < out.band) {
        out.band = band.width;
        out.band_start = start;
        out.band_step = band.step;
    }
}

} // namespace

attack_analysis analyse_attack(const attack& a, shape_tables& tables) {
    bool consistent = true;
    int most_alive = 0;
    const hazard_field f = attack_field(a, &consistent, &most_alive);
    attack_analysis out = analyse_field(a.name, f, tables);
    out.recorded_consistently = consistent;
    out.most_alive = most_alive;
    return out;
}

attack_analysis analyse_field(std::string_view name, const hazard_field& f, shape_tables& tables) {
    attack_analysis out;
    // Only a view is kept: the characters behind name must outlive the result.
    out.name = name;
    out.survivable = true;
    survival_search search(f, tables, 0, 0, 359);
    out.steps = search.length();
    out.idle_death = search.idle_death(90);
    if (only_aimed(f)) {
        const survival_plan first = search.plan(0);
        const safe_band first_band = search.narrowest_band(0, first);
        note(out, 0, first, first_band);
        if (first.survives) prepare_turned(f, first, tables);
        std::vector<int> path;
        for (double angle : first.angles) path.push_back(static_cast<int>(angle));
        for (int start = 1; start < 360; ++start) {
            std::vector<int> turned = path;
            // Angles are not wrapped at a full turn: the path 1, 2 turned by 359 becomes 360, 361.
            for (int& i : turned) i += start;
            survival_plan p = search.follow(start, turned, true);
            // A turned path is the same path, as wide as the first to the last bits; and
            // the field's bands turn with it.
            p.widest = first.widest;
            safe_band band = first_band;
            // Where the turned copy fails, this start gets its own plan and band, replacing the
            // figures borrowed from start 0.
            if (!p.survives) {
                p = search.plan(start);
                band = search.narrowest_band(start, p);
            }
            note(out, start, p, band);
        }
        return out;
    }
    for (int start = 0; start < 360; ++start) {
        const survival_plan p = search.plan(start);
        note(out, start, p, search.narrowest_band(start, p));
    }
    return out;
}

std::vector<attack_analysis> analyse_attacks(const pack& p) {
    std::vector<std::future<attack_analysis>> work;
    for (const attack* one : p.playable()) {
        const attack& a = *one;
        work.push_back(std::async(beside_the_game, [&a] {
            // Searching fills the tables, so each task owns a set instead of sharing one between
            // threads.
            shape_tables tables;
            return analyse_attack(a, tables);
        }));
    }
    std::vector<attack_analysis> all;
    // Collected in the order the tasks were made, so the results keep the pack's order whichever
    // finishes first.
    for (auto& w : work) all.push_back(w.get());
    return all;
}

std::string analysis_table(const std::vector<attack_analysis>& all) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-22s %-11s %-22s %-20s %s\n", "attack", "survivable",
                  "tightest clearance", "narrowest band", "idle at 90 hit");
    out += line;
    for (const attack_analysis& a : all) {
        char clearance[64], band[64], idle[32];
        // Tested first, since tightest and band cover only the starts that survived. A bound that
        // is not exact gets a prefix, as in ">=12.5 px (45, 80)": start 45, step 80.
        if (!a.survivable)
            std::snprintf(clearance, sizeof clearance, "none from %d", a.impossible_start);
        else if (a.tightest >= clearance_horizon) // nothing ever comes within the horizon
            std::snprintf(clearance, sizeof clearance, ">=%.1f px", clearance_horizon);
        else
            std::snprintf(clearance, sizeof clearance, "%s%.1f px (%d, %d)",
                          a.tightest_exact ? "" : ">=", a.tightest, a.tightest_start,
                          a.tightest_step);
        if (!a.survivable)
            std::snprintf(band, sizeof band, "-");
        else if (a.band >= 360)
            std::snprintf(band, sizeof band, "whole orbit");
        else
            std::snprintf(band, sizeof band, "%d deg (%d, %d)", a.band, a.band_start, a.band_step);
        if (a.idle_death > 0)
            std::snprintf(idle, sizeof idle, "step %d", a.idle_death);
        else
            std::snprintf(idle, sizeof idle, "never");
        std::snprintf(line, sizeof line, "%-22s %-11s %-22s %-20s %s\n",
                      std::string(a.name).c_str(), a.survivable ? "every start" : "NO", clearance,
                      band, idle);
        out += line;
    }
    return out;
}

} // namespace gyre
