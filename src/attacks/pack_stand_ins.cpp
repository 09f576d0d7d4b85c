#include "attacks/pack_stand_ins.h"
#include <cstdio>

namespace gyre {

namespace {

constexpr char32_t own_plane = 0x100000;
constexpr char32_t byte_order_mark = 0xFEFF;

// The byte order mark stays itself so that toml++ can still recognise it at the start of a file.
bool stands_in(char32_t c) {
    return c >= 0x80 && c <= 0xFFFF && c != byte_order_mark;
}

// One well-formed UTF-8 character at `at`: its code point and length; length 0 when the
// bytes there start none (overlong, a surrogate, past U+10FFFF or cut short).
struct decoded {
    char32_t c = 0;
    std::size_t n = 0;
};

// `at` must be inside `s`, since the lead byte is read before any length is checked. The bytes C3
// A9 give 0x03, then (0x03 << 6) | 0x29 = U+00E9 with length 2.
decoded decode(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        c = lead & 0x0F;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        c = lead & 0x07;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    // This has to come before the loop, which reads up to n - 1 bytes past the lead.
    if (at + n > s.size()) return {};
    for (std::size_t i = 1; i < n; ++i) {
        const unsigned char next = b(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
        c = (c << 6) | (next & 0x3F);
    }
    return {c, n};
}

void encode(char32_t c, std::string& out) {
    const auto put = [&](unsigned v) { out += static_cast<char>(v); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool holds_stand_in(std::string_view s) {
    for (std::size_t at = 0; at < s.size();) {
        const decoded d = decode(s, at);
        if (d.n == 0) return false; // toml++ gives back well-formed text only
        if (d.c >= own_plane && stands_in(d.c - own_plane)) return true;
        at += d.n;
    }
    return false;
}

} // namespace

sheltered_text shelter(std::string_view file) {
    sheltered_text out;
    int line = 1, column = 1;
    std::size_t kept = 0; // bytes of `file` already in out.text
    for (std::size_t at = 0; at < file.size();) {
        const decoded d = decode(file, at);
        // A malformed byte counts as one character, so the walk always moves on and the byte is
        // copied as it is.
        const std::size_t n = d.n == 0 ? 1 : d.n;
        if (d.n != 0 && d.c >= own_plane)
            out.errors.push_back({line, column, "",
                                  code_point_name(d.c) +
                                      " is a private-use character the reader keeps for its "
                                      "own use; write another"});
        // \U0010xxxx, the same plane by escape, in a basic string (or anywhere: a comment or a
        // literal string that spells one out is refused as well, as the reader cannot tell).
        if (file[at] == '\\' && at + 10 <= file.size() && file.substr(at + 1, 5) == "U0010") {
            bool hex = true;
            // The escape is ten bytes: the backslash, U0010, and the four digits tested here at
            // offsets 6 to 9.
            for (std::size_t i = 6; i < 10; ++i) hex = hex && is_hex(file[at + i]);
            if (hex)
                out.errors.push_back({line, column, "",
                                      "\\" + std::string(file.substr(at + 1, 9)) +
                                          " escapes a private-use character the reader keeps "
                                          "for its own use; write another"});
        }
        if (d.n != 0 && stands_in(d.c)) {
            if (!out.changed) out.text.reserve(file.size() + file.size() / 2);
            out.changed = true;
            out.text.append(file.substr(kept, at - kept));
            encode(own_plane + d.c, out.text);
            kept = at + n;
        }
        if (file[at] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        at += n;
    }
    if (out.changed) out.text.append(file.substr(kept));
    return out;
}

std::string turned_back(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const decoded d = decode(text, at);
        if (d.n != 0 && d.c >= own_plane && stands_in(d.c - own_plane))
            encode(d.c - own_plane, out);
        else
            out.append(text.substr(at, d.n == 0 ? 1 : d.n));
        at += d.n == 0 ? 1 : d.n;
    }
    return out;
}

namespace {

void turn_back_node(toml::node& n, std::vector<pack_error>& errors);

void turn_back_table(toml::table& t, std::vector<pack_error>& errors) {
    // Keys to rename are gathered first, because inserting and erasing during the walk would
    // change the table under the loop.
    std::vector<toml::key> renamed;
    for (auto&& [k, v] : t) {
        turn_back_node(v, errors);
        if (holds_stand_in(k.str())) renamed.push_back(k);
    }
    for (const toml::key& k : renamed) {
        toml::key back(turned_back(k.str()), k.source());
        if (t.contains(back.str())) {
            errors.push_back({static_cast<int>(k.source().begin.line),
                              static_cast<int>(k.source().begin.column), "",
                              "the key \"" + std::string(back.str()) + "\" is defined twice"});
            continue;
        }
        const auto at = t.find(k.str());
        // Moving the node keeps its place in the file, which every later fault names.
        at->second.visit([&](auto& v) { t.insert(std::move(back), std::move(v)); });
        // The entry under the old key now holds only a moved-from value, so it goes last.
        t.erase(k.str());
    }
}

void turn_back_node(toml::node& n, std::vector<pack_error>& errors) {
    if (toml::value<std::string>* s = n.as_string()) {
        if (holds_stand_in(s->get())) s->get() = turned_back(s->get());
    } else if (toml::array* a = n.as_array()) {
        for (toml::node& e : *a) turn_back_node(e, errors);
    } else if (toml::table* t = n.as_table()) {
        turn_back_table(*t, errors);
    }
}

} // namespace

void turn_back(toml::table& doc, std::vector<pack_error>& errors) {
    turn_back_table(doc, errors);
}

} // namespace gyre
