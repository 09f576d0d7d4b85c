/*
 * Spreads one 64-bit seed over four state words and derives whole and real draws from the raw
 * sequence, so each draw shifts every later one.
 */
#include "core/random.h"

namespace gyre {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void random_engine::seed(std::uint64_t s) {
    // splitmix advances s through its reference, so the four words differ and cannot all be zero,
    // a state next() would never leave.
    for (auto& v : s_) v = splitmix(s);
}

std::uint64_t random_engine::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int random_engine::irandom(int n) {
    if (n < 1) return 0;
    // Rejection sampling keeps every value exactly equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
    // Cuts the raw values to a multiple of range: for n = 1, range is 2 and the top two are
    // redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t v;
    do v = next();
    while (v >= limit);
    return static_cast<int>(v % range);
}

double random_engine::random(double n) {
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return unit * n;
}

} // namespace gyre
