/*
 * Gathers the attack families into one table, built on first use and sorted by number, which both
 * lookups scan from the front.
 */
#include "attacks/catalogue.h"
#include <algorithm>

namespace gyre {

namespace {

std::vector<attack> build() {
    std::vector<attack> all;
    for (auto family :
         {basic_attacks, flower_attacks, reverse_attacks, galaxy_attacks, star_attacks})
        for (attack& a : family()) all.push_back(std::move(a));
    // Needed because families interleave: the basic ones alone are numbered 0, 2 and 23.
    std::sort(all.begin(), all.end(),
              [](const attack& a, const attack& b) { return a.number < b.number; });
    return all;
}

} // namespace

std::span<const attack> attack_catalogue() {
    // Built once: the tables are constant data.
    static const std::vector<attack> all = build();
    // The vector is static and const, so spans and pointers into it stay valid between calls.
    return all;
}

const attack* attack_by_number(int number) {
    for (const attack& a : attack_catalogue())
        if (a.number == number) return &a;
    return nullptr;
}

const attack* attack_by_name(std::string_view name) {
    for (const attack& a : attack_catalogue())
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace gyre
