#include "search/flights.h"
#include "attacks/runtime.h"
#include "core/bits.h"
#include "core/field.h"
#include "core/handle.h"
#include "core/world.h"
#include "playfield/player.h"
#include "projectiles/projectile_basic.h"
#include <algorithm>
#include <cmath>

namespace gyre {

hazard_shape flight::shape(int k) const {
    const std::size_t i = static_cast<std::size_t>(k - first_age);
    hazard_shape s;
    s.rect = rect;
    s.at = at[i];
    s.t = t;
    s.sx = sx;
    s.sy = sy;
    s.distance = distance[i];
    s.angle = angle[i];
    s.reach = reach;
    return s;
}

shape_tables::shape_tables()
    : empty_(std::make_unique<world>(services{silence_, nothing_stored_, seed_}, nullptr)) {}

shape_tables::~shape_tables() = default;

std::size_t shape_tables::key_hash::operator()(const std::pair<double, double>& k) const {
    const std::uint64_t a = gyre::bit_cast<std::uint64_t>(k.first);
    const std::uint64_t b = gyre::bit_cast<std::uint64_t>(k.second);
    return static_cast<std::size_t>(a * 0x9e3779b97f4a7c15ull ^ (b + (a << 6) + (a >> 2)));
}

const shape_tables::marker_entry& shape_tables::marker_at(double angle) {
    const auto found = markers_.find(angle);
    if (found != markers_.end()) return found->second;
    // The marker's own step places and turns it; an empty world has no camera to tint it by.
    player p;
    p.sprite = art_of(player::kind_of); // as the world gives it to every marker it creates
    p.create(*empty_);
    p.angle_offset = angle;
    p.step(*empty_);
    marker_entry m;
    m.shape = shape_of(p);
    const hazard_shape& s = m.shape;
    const std::array<std::uint64_t, 5> bits{
        gyre::bit_cast<std::uint64_t>(s.at.x), gyre::bit_cast<std::uint64_t>(s.at.y),
        gyre::bit_cast<std::uint64_t>(s.t.angle), gyre::bit_cast<std::uint64_t>(s.t.c),
        gyre::bit_cast<std::uint64_t>(s.t.s)};
    m.cls = classes_.emplace(bits, static_cast<int>(classes_.size())).first->second;
    return markers_.emplace(angle, m).first->second;
}

const hazard_shape& shape_tables::marker(double angle) {
    return marker_at(angle).shape;
}

int shape_tables::marker_class(double angle) {
    return marker_at(angle).cls;
}

void shape_tables::prepare_flights(std::span<const double> polar_angles, double speed) {
    std::vector<double> missing;
    for (double p : polar_angles) {
        const double key = p + 0.0; // one key for both zeros
        if (!flights_.contains({key, speed})) missing.push_back(key);
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (missing.empty()) return;

    // The sphere's own ring emission fires them, from an offset of 0 so that each flies at
    // its polar angle exactly; they fly as in the game, where nothing else moves them.
    world w(services{silence_, nothing_stored_, seed_}, nullptr);
    working_fields emitter;
    run_moment(w, emitter, moment{0, {ring_emission{missing, speed, base_angle::sphere_offset}}});
    std::vector<handle<projectile_basic>> shots;
    for (entity* e : w.entities())
        if (e->kind == kind_id::projectile_basic)
            shots.emplace_back(w, static_cast<projectile_basic&>(*e));
    std::vector<flight*> out;
    std::vector<bool> done(missing.size(), false);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        flight& f = flights_[{missing[i], speed}];
        out.push_back(&f);
    }
    // In the game they are fired in the attack phase of a step and moved in the same step,
    // so each step of this world is one age, from 0.
    // A ring that does not move never comes near the orbit.
    std::size_t left = speed > 0 ? missing.size() : 0;
    for (int age = 0; left > 0; ++age) {
        w.step(input_frame{});
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (done[i]) continue;
            const projectile_basic* b = shots[i].get(w);
            flight& f = *out[i];
            if (!b) {
                done[i] = true;
                --left;
                continue;
            }
            const hazard_shape s = shape_of(*b);
            if (near_orbit(s.distance, s.reach)) {
                if (f.at.empty()) {
                    f.first_age = age;
                    f.rect = s.rect;
                    f.t = s.t;
                    f.sx = s.sx;
                    f.sy = s.sy;
                    f.reach = s.reach;
                }
                f.at.push_back(s.at);
                f.distance.push_back(s.distance);
                f.angle.push_back(s.angle);
            } else if (!f.at.empty() || s.distance > orbit_radius) {
                // Straight out from the centre: once past the orbit, it never comes back.
                done[i] = true;
                --left;
            }
        }
    }
}

const flight& shape_tables::flight_of(double p, double speed) {
    const std::pair<double, double> key{p + 0.0, speed};
    auto found = flights_.find(key);
    if (found == flights_.end()) {
        prepare_flights(std::span<const double>(&p, 1), speed);
        found = flights_.find(key);
    }
    return found->second;
}

} // namespace gyre
