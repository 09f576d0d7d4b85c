#include "director/director.h"
#include <array>
#include <span>

namespace gyre {

namespace {

// Attack numbers, top test first, fallback last. The first draw runs over as many
// values as the table has attacks and each later one over one fewer, so every
// attack of a phase has the same chance.
constexpr std::array<int, 5> phase_1{12, 3, 22, 2, 21};
constexpr std::array<int, 8> phase_2{13, 20, 8, 5, 4, 22, 0, 21};
constexpr std::array<int, 9> phase_3{15, 14, 13, 10, 20, 8, 6, 17, 0};
constexpr std::array<int, 6> phase_4{16, 11, 19, 9, 18, 7};

int cascade(random_engine& rng, std::span<const int> table) {
    const int n = static_cast<int>(table.size());
    for (int i = 0; i + 1 < n; ++i)
        if (rng.irandom(n - 1 - i) == 1) return table[static_cast<std::size_t>(i)];
    return table.back();
}

} // namespace

int choose_attack(random_engine& rng, int phase) {
    switch (phase) {
    case 1:
        return cascade(rng, phase_1);
    case 2:
        return cascade(rng, phase_2);
    case 3:
        return cascade(rng, phase_3);
    case 4:
        return cascade(rng, phase_4);
    default:
        return att_menu_number;
    }
}

} // namespace gyre
