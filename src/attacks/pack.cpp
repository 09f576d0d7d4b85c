#include "attacks/pack.h"
#include "attacks/pack_reader.h"
#include <cstdio>
#include <cstdlib>

namespace gyre {

const attack* pack::by_name(std::string_view name) const {
    for (const attack& a : attacks)
        if (a.name == name) return &a;
    return nullptr;
}

std::vector<const attack*> pack::playable() const {
    std::vector<const attack*> out;
    for (const attack& a : attacks)
        if (&a != director.heartbeat) out.push_back(&a);
    return out;
}

std::string pack_hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = digits[h & 15];
    return out;
}

std::shared_ptr<const pack> builtin_pack() {
    // Read once: the text is part of the program. The test suite reads it too, so a
    // fault in it never ships; should one, the game cannot start without its attacks.
    static const std::shared_ptr<const pack> built = [] {
        pack_reading r = read_pack(builtin_pack_text(), "assets/packs/gyre.gyre-pack");
        if (!r.read) {
            for (const pack_error& e : r.errors)
                std::fprintf(stderr, "gyre: %s\n",
                             describe(e, "assets/packs/gyre.gyre-pack").c_str());
            std::abort();
        }
        return r.read;
    }();
    return built;
}

} // namespace gyre
