#pragma once
// The window's seeds: from the clock, unless the command line fixed one or a board run's
// ticket gave the next world's.
#include "core/ports.h"
#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace gyre {

/// Seeds from the clock unless the command line fixed one, or a board run's ticket gave the
/// next world's.
class clock_seed final : public seed_port {
  public:
    /// Hands out `fixed` when given, else the clock's seeds.
    explicit clock_seed(std::optional<std::uint64_t> fixed) : fixed_(fixed) {}
    /// The next world begins from this seed, the ones after it as before.
    void next(std::uint64_t s) { next_ = s; }
    std::uint64_t seed() override {
        if (next_) return *std::exchange(next_, std::nullopt);
        if (fixed_) return *fixed_;
        return static_cast<std::uint64_t>(
                   std::chrono::system_clock::now().time_since_epoch().count()) ^
               SDL_GetPerformanceCounter();
    }

  private:
    std::optional<std::uint64_t> fixed_;
    std::optional<std::uint64_t> next_;
};

} // namespace gyre
