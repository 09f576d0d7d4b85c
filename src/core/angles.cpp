#include "core/angles.h"
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gyre {

namespace {

// Taylor coefficients of sine (odd powers 1 to 17) and cosine (even powers 0 to 16):
// within pi/4 of 0 the first term left out is below 1e-18.
constexpr double sine_terms[] = {1.0,
                                 -1.0 / 6,
                                 1.0 / 120,
                                 -1.0 / 5040,
                                 1.0 / 362880,
                                 -1.0 / 39916800,
                                 1.0 / 6227020800,
                                 -1.0 / 1307674368000,
                                 1.0 / 355687428096000};
constexpr double cosine_terms[] = {1.0,
                                   -1.0 / 2,
                                   1.0 / 24,
                                   -1.0 / 720,
                                   1.0 / 40320,
                                   -1.0 / 3628800,
                                   1.0 / 479001600,
                                   -1.0 / 87178291200,
                                   1.0 / 20922789888000};

// The sum of terms[k] * x2^k, by Estrin's scheme: pairs, then pairs of pairs, so the
// multiplications do not all wait on each other as they would by Horner's rule. For one
// number or for a pair of them, by the same operations in the same order.
template <class real, class terms>
[[gnu::always_inline]] inline real series(const terms& t, real x2) {
    const real x4 = x2 * x2, x8 = x4 * x4;
    const real p01 = t[0] + t[1] * x2, p23 = t[2] + t[3] * x2;
    const real p45 = t[4] + t[5] * x2, p67 = t[6] + t[7] * x2;
    return (p01 + p23 * x4) + (p45 + p67 * x4) * x8 + t[8] * (x8 * x8);
}

#if defined(__SSE2__)
// Two doubles side by side, in one register. Every operation on a pair is the one-number
// operation in each lane, rounded the same way, so a pair gives what each alone would.
using pair = double __attribute__((vector_size(16)));

constexpr pair both(double v) {
    return pair{v, v};
}
// The same number in both lanes of each pair, read from memory as it stands.
template <std::size_t n> constexpr std::array<pair, n> spread(const double (&t)[n]) {
    std::array<pair, n> r{};
    for (std::size_t k = 0; k < n; ++k) r[k] = both(t[k]);
    return r;
}
constexpr std::array<pair, 9> sine_pairs = spread(sine_terms), cosine_pairs = spread(cosine_terms);
constexpr pair sign_bits = both(-0.0), halves = both(0.5), quarter_turns = both(90.0),
               per_quarter = both(1.0 / 90.0), per_degree = both(pi / 180.0),
               turns_of = both(360.0), per_turn = both(1.0 / 360.0);
// a in the lanes of m, b in the others.
pair pick(pair m, pair a, pair b) {
    return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
}
// v with its sign turned over in the lanes of m, exactly as a minus sign turns it.
pair negate_where(pair m, pair v) {
    return _mm_xor_pd(v, _mm_and_pd(m, sign_bits));
}
// Whether both lanes lie strictly within `limit` of 0: false for a NaN or an infinity.
bool within(pair v, double limit) {
    return _mm_movemask_pd(
               _mm_and_pd(_mm_cmplt_pd(v, both(limit)), _mm_cmpgt_pd(v, both(-limit)))) == 3;
}
// A guess of whole turns or quarters of up to 2^30 fits a 32-bit lane, where a plain
// conversion takes the whole part toward zero, as std::trunc does.
constexpr double lane_limit = 0x1p30;
// The lanes of a pair where a condition on the two low 32-bit lanes of m holds.
pair widen(__m128i m) {
    return _mm_castsi128_pd(_mm_unpacklo_epi32(m, m));
}
// The lanes where the bits `b` of the whole numbers q are all set.
pair has_bits(__m128i q, int b) {
    const __m128i bits = _mm_set1_epi32(b);
    return widen(_mm_cmpeq_epi32(_mm_and_si128(q, bits), bits));
}

// sin_cos_deg of each lane, for lanes whose quarter turns fit a 32-bit lane.
[[gnu::always_inline]] inline void sin_cos_pair(pair deg, pair& s, pair& c) {
    // As for one angle: the nearest whole quarter, what is left in radians, the two series.
    const pair q90 = deg * per_quarter;
    // The half that the one-angle rounding adds: -0.5 where q90 is below 0, else 0.5.
    const pair half = _mm_or_pd(halves, _mm_and_pd(_mm_cmplt_pd(q90, _mm_setzero_pd()), sign_bits));
    const __m128i quarters = _mm_cvttpd_epi32(q90 + half);
    const pair x = (deg - quarter_turns * _mm_cvtepi32_pd(quarters)) * per_degree;
    const pair x2 = x * x;
    const pair sn = x * series(sine_pairs, x2);
    const pair cs = series(cosine_pairs, x2);
    // The two swap in odd quarters; the sine is negated in quarters 2 and 3, the cosine in
    // quarters 1 and 2.
    const pair swap = has_bits(quarters, 1);
    const pair s0 = pick(swap, cs, sn), c0 = pick(swap, sn, cs);
    s = negate_where(has_bits(quarters, 2), s0);
    c = negate_where(has_bits(_mm_add_epi32(quarters, _mm_set1_epi32(1)), 2), c0);
}

// wrap360 of each lane, for lanes within lane_limit: the remainder by the guess of
// turn_remainder, then made positive as wrap360 makes it. A guess one turn over leaves the
// remainder a turn too low, and making it positive adds that turn back, exactly as
// turn_remainder's own correction would: what is left is the same number.
[[gnu::always_inline]] inline pair wrap_pair(pair deg) {
    const pair zero = _mm_setzero_pd();
    const pair turns = _mm_cvtepi32_pd(_mm_cvttpd_epi32(deg * per_turn));
    pair r = deg - turns * turns_of;
    r = pick(_mm_cmpeq_pd(r, zero), _mm_and_pd(deg, sign_bits), r);
    r = pick(_mm_cmplt_pd(r, zero), r + turns_of, r);
    return _mm_andnot_pd(_mm_cmpge_pd(r, turns_of), r);
}
#endif

} // namespace

sin_cos sin_cos_deg(double deg) {
    if (!std::isfinite(deg)) return {std::nan(""), std::nan("")};
    // Quarter turns come off exactly in degrees; what is left lies within 45 degrees of 0.
    // Rounded to the nearest whole quarter by a plain conversion, which every x86-64 does in
    // one instruction. Past 2^62 quarters every double is a whole number of full turns.
    const double q90 = deg * (1.0 / 90.0);
    const bool far_out = !(std::fabs(q90) < 4.0e18);
    const long long quarters = far_out ? 0 : static_cast<long long>(q90 + (q90 < 0 ? -0.5 : 0.5));
    const double x = far_out ? 0.0 : rad(deg - 90.0 * static_cast<double>(quarters));
    const double x2 = x * x;
    const double sn = x * series(sine_terms, x2);
    const double cs = series(cosine_terms, x2);
    // Which quarter turn: two's complement keeps the count right below zero too.
    const int quarter = static_cast<int>(quarters & 3);
    switch (quarter) {
    case 1:
        return {cs, -sn};
    case 2:
        return {-sn, -cs};
    case 3:
        return {-cs, sn};
    default:
        return {sn, cs};
    }
}

void sin_cos_deg(const angle_quad& deg, angle_quad& s, angle_quad& c) {
#if defined(__SSE2__)
    const pair lo = _mm_loadu_pd(&deg[0]), hi = _mm_loadu_pd(&deg[2]);
    if (within(lo * per_quarter, lane_limit) && within(hi * per_quarter, lane_limit)) {
        pair s_lo, c_lo, s_hi, c_hi;
        sin_cos_pair(lo, s_lo, c_lo);
        sin_cos_pair(hi, s_hi, c_hi);
        _mm_storeu_pd(&s[0], s_lo);
        _mm_storeu_pd(&s[2], s_hi);
        _mm_storeu_pd(&c[0], c_lo);
        _mm_storeu_pd(&c[2], c_hi);
        return;
    }
#endif
    for (std::size_t k = 0; k < deg.size(); ++k) {
        const sin_cos t = sin_cos_deg(deg[k]);
        s[k] = t.s;
        c[k] = t.c;
    }
}

angle_quad wrap360(const angle_quad& deg) {
    angle_quad r;
#if defined(__SSE2__)
    const pair lo = _mm_loadu_pd(&deg[0]), hi = _mm_loadu_pd(&deg[2]);
    if (within(lo, lane_limit) && within(hi, lane_limit)) {
        _mm_storeu_pd(&r[0], wrap_pair(lo));
        _mm_storeu_pd(&r[2], wrap_pair(hi));
        return r;
    }
#endif
    for (std::size_t k = 0; k < deg.size(); ++k) r[k] = wrap360(deg[k]);
    return r;
}

double turn_remainder(double deg) {
    // Below the limit the whole turns are guessed by a multiplication, and taken off
    // exactly: every multiple of 360 this size is a double, and so is every difference
    // between deg and one of them no larger than deg. The double nearest 1/360 lies above
    // it, so the guess is never short, but it can be one turn over: then that turn goes
    // back, again exactly.
    constexpr double limit = 1.0e15;
    if (!(std::fabs(deg) < limit)) return std::fmod(deg, 360.0);
    const double turns = std::trunc(deg * (1.0 / 360.0));
    double r = deg - turns * 360.0;
    if (deg > 0 && r < 0) r += 360.0;
    if (deg < 0 && r > 0) r -= 360.0;
    return r == 0 ? std::copysign(0.0, deg) : r;
}

double wrap360(double deg) {
    // Within a turn either way fmod would give the angle itself, exactly: skip it.
    if (deg >= 0 && deg < 360.0) return deg;
    double r = deg < 0 && deg > -360.0 ? deg : turn_remainder(deg);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0; // fmod of a tiny negative can round up to 360
    return r;
}

double heading(vec2 p, vec2 q) {
    const double dx = q.x - p.x;
    const double dy = p.y - q.y;
    if (dx == 0 && dy == 0) return 0.0;
    return wrap360(std::atan2(dy, dx) * (180.0 / pi));
}

vec2 polar(vec2 c, double r, double a) {
    const sin_cos t = sin_cos_deg(a);
    return {c.x + r * t.c, c.y + r * t.s};
}

double angle_difference(double h1, double h2) {
    double d = turn_remainder(h1 - h2);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

} // namespace gyre
