#pragma once
// The game's own random engine and draws, so one seed gives the same game with
// every compiler and standard library.
#include <cstdint>

namespace gyre {

/// xoshiro256** seeded through splitmix64.
class random_engine {
  public:
    /// An engine seeded with 0; the camera reseeds it when it is created.
    random_engine() { seed(0); }
    /// Restarts the sequence from this seed.
    void seed(std::uint64_t s);
    /// The next raw 64-bit value.
    std::uint64_t next();
    /// A whole number from 0 to n inclusive (0 for n below 1).
    int irandom(int n);
    /// A real from 0 up to but not including n.
    double random(double n);
    /// A real in [a, b).
    double random_range(double a, double b) { return a + random(b - a); }

  private:
    std::uint64_t s_[4]{};
};

} // namespace gyre
