#pragma once
// A pack: a set of attacks and the director's tables that draw them, read from a
// `.gyre-pack` file. The built-in game is the pack `gyre`, built into the program.
#include "attacks/vocabulary.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// The pack format this game reads.
inline constexpr int pack_format = 1;

/// What a pack says of itself in its `[pack]` table.
struct pack_info {
    std::string id;          ///< lower-case words, the pack's name in records and replays
    std::string name;        ///< shown on the Packs page
    std::string version;     ///< the author's version text
    std::string author;      ///< who wrote it
    std::string description; ///< one or two sentences
    std::optional<std::string> palette; ///< the palette set it asks for, if any
    std::optional<double> tempo;        ///< its music tempo in beats a minute, if any
};

/// One phase of a run: from when it begins and the attacks it draws.
struct pack_phase {
    int from = 0;                     ///< whole seconds survived after which it begins
    std::vector<const attack*> draws; ///< top test first, fallback last; into the pack
};

/// The director's tables.
struct pack_director {
    const attack* heartbeat = nullptr; ///< the title screen's attack; into the pack
    int title_cooldown = 100;          ///< steps between title heartbeats
    int cooldown = 400;                ///< steps from one attack of a run to the next
    std::vector<pack_phase> phases;    ///< phase 1 first
};

/// A read pack: immutable once made, shared by every world that plays it.
struct pack {
    pack_info info;              ///< its `[pack]` table
    std::vector<attack> attacks; ///< in file order; the director's pointers point here
    pack_director director;      ///< which attack each phase draws
    std::string hash;            ///< the content hash of its file, 16 hexadecimal digits

    pack() = default;                      ///< an empty pack, filled by the reader
    pack(const pack&) = delete;            ///< the director points into it
    pack& operator=(const pack&) = delete; ///< the director points into it
    pack(pack&&) = default;                ///< moving keeps the attacks where they are
    pack& operator=(pack&&) = default;     ///< moving keeps the attacks where they are

    /// The attack of that name, or null.
    const attack* by_name(std::string_view name) const;
    /// The attacks a run can draw or practise: every one but the title heartbeat.
    std::vector<const attack*> playable() const;
};

/// The content hash of a pack's text: FNV-1a over its bytes, as 16 hexadecimal digits.
std::string pack_hash(std::string_view text);

/// The text of the built-in pack, as the build embedded it from assets/packs/gyre.gyre-pack.
std::string_view builtin_pack_text();

/// The built-in game, read once from its text on first use.
std::shared_ptr<const pack> builtin_pack();

} // namespace gyre
