#pragma once
// The shapes the survival search measures against, worked out once by the game's own
// code: the marker's contact shape at each angle, and the flight of a straight
// projectile fired outward from the emission ring at each polar angle.
#include "core/ports.h"
#include "search/field.h"
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace gyre {

class world;

/// A straight projectile's flight from the emission ring: its shape at every age (0 is
/// the step it is fired in) while it is near the orbit.
struct flight {
    int first_age = 0;            ///< the age of the first position kept
    local_rect rect;              ///< its contact rectangle
    turn t;                       ///< the turn it flies and is drawn at
    double sx = 1;                ///< horizontal scale
    double sy = 1;                ///< vertical scale
    double reach = 0;             ///< the reach of its contact shape
    std::vector<vec2> at;         ///< its origin at ages first_age, first_age + 1, ...
    std::vector<double> distance; ///< the origin's distance from the sphere's centre then
    std::vector<double> angle;    ///< the origin's polar angle then, in [0, 360)

    /// Whether it is near the orbit at age k.
    bool near(int k) const { return k >= first_age && k - first_age < static_cast<int>(at.size()); }
    /// Its shape at age k, which must be near.
    hazard_shape shape(int k) const;
};

/// The marker's shapes and the flights, shared by every search that uses them.
class shape_tables {
  public:
    shape_tables();
    ~shape_tables();
    shape_tables(const shape_tables&) = delete;
    shape_tables& operator=(const shape_tables&) = delete;

    /// The marker's contact shape with its angle_offset at `angle`, as its step places it.
    const hazard_shape& marker(double angle);
    /// Marker shapes that are the same to the bit share a class, and so every clearance.
    int marker_class(double angle);

    /// Works out, in one go, the flights of these polar angles at this speed not yet known.
    void prepare_flights(std::span<const double> polar_angles, double speed);
    /// The flight of a projectile fired at polar angle p and this speed.
    const flight& flight_of(double p, double speed);

    /// How many marker classes it holds: they grow with every angle the marker takes.
    std::size_t classes() const { return classes_.size(); }
    /// How many flights it holds: they grow with every angle a ring is aimed at.
    std::size_t flights() const { return flights_.size(); }

  private:
    struct marker_entry {
        hazard_shape shape;
        int cls = 0;
    };
    const marker_entry& marker_at(double angle);

    silent_sound silence_;
    no_storage nothing_stored_;
    fixed_seed seed_{0};
    std::unique_ptr<world> empty_; // the world the marker's step is run against
    std::unordered_map<double, marker_entry> markers_;
    std::map<std::array<std::uint64_t, 5>, int> classes_;
    struct key_hash {
        std::size_t operator()(const std::pair<double, double>& k) const;
    };
    std::unordered_map<std::pair<double, double>, flight, key_hash> flights_;
};

} // namespace gyre
