#include "attacks/vocabulary.h"
#include "core/numbers.h"

namespace gyre {

std::vector<double> angles_of(const angle_list& list) {
    return angles_of(list, static_cast<std::size_t>(-1));
}

std::vector<double> angles_of(const angle_list& list, std::size_t most) {
    std::vector<double> out;
    if (!(list.step > 0)) return out;
    for (double m = list.start; lt(m, list.end) && out.size() < most;) {
        out.push_back(m);
        m += list.step;
        // Skip values are whole multiples of 0.5, so sums meet them exactly.
        for (const auto& s : list.skips)
            if (m == s.from) m = s.to;
    }
    return out;
}

} // namespace gyre
