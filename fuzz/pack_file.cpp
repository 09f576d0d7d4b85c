// A fuzz target for the pack reader: any bytes as a .gyre-pack file give either a pack whose
// every moment keeps its limits and whose director points into it, or faults that each name
// a place in the file; never a crash, a hang or a pack with faults.
#include "attacks/catalogue.h"
#include "attacks/pack_reader.h"
#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const gyre::pack_reading r =
        gyre::read_pack(text, "fuzz.gyre-pack", gyre::builtin_pack().get());
    if (r.read && !r.errors.empty()) __builtin_trap();
    if (!r.read && r.errors.empty()) __builtin_trap();
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const gyre::pack_error& e : r.errors)
        if (e.line < 0 || e.line > lines || e.message.empty()) __builtin_trap();
    if (!r.read) return 0;
    const gyre::pack& p = *r.read;
    if (p.attacks.size() > gyre::pack_limits::attacks + gyre::attack_catalogue().size())
        __builtin_trap();
    const auto owned = [&](const gyre::attack* a) {
        return a && a >= p.attacks.data() && a < p.attacks.data() + p.attacks.size();
    };
    if (!owned(p.director.heartbeat) || p.director.phases.empty()) __builtin_trap();
    for (const gyre::pack_phase& ph : p.director.phases)
        for (const gyre::attack* a : ph.draws)
            if (!owned(a) || a == p.director.heartbeat) __builtin_trap();
    for (const gyre::attack& a : p.attacks) {
        int last = -1;
        for (const gyre::moment& m : a.moments) {
            if (m.offset <= last || m.offset >= gyre::pack_limits::longest_attack) __builtin_trap();
            last = m.offset;
            if (m.ops.size() > gyre::pack_limits::ops * 64) __builtin_trap();
        }
    }
    return 0;
}
