// The pack file's reader: TOML through toml++, then every table checked against the
// attack vocabulary, each fault kept with its line and column.
#include "attacks/pack_reader.h"
#include "attacks/pack_stand_ins.h"
#include "attacks/pack_words.h"
#include <fstream>
#include <sstream>
#include <toml++/toml.h>

namespace gyre {

std::string describe(const pack_error& e, std::string_view file) {
    std::string out(file);
    if (e.line > 0) out += ":" + std::to_string(e.line) + ":" + std::to_string(e.column);
    out += ": ";
    if (!e.key.empty()) out += e.key + ": ";
    return out + e.message;
}

pack_reading read_pack(std::string_view text, std::string_view file, const pack* base) {
    pack_reading out;
    if (text.size() > pack_limits::file_bytes) {
        out.errors.push_back({0, 0, "",
                              "the file is " + std::to_string(text.size()) +
                                  " bytes, more than the limit of " +
                                  std::to_string(pack_limits::file_bytes)});
        return out;
    }
    sheltered_text sheltered = shelter(text);
    if (!sheltered.errors.empty()) {
        out.errors = std::move(sheltered.errors);
        return out;
    }
    toml::table doc;
    try {
        doc = toml::parse(sheltered.changed ? std::string_view(sheltered.text) : text, file);
    } catch (const toml::parse_error& e) {
        out.errors.push_back({static_cast<int>(e.source().begin.line),
                              static_cast<int>(e.source().begin.column), "",
                              "not TOML: " + turned_back(e.description())});
        return out;
    }
    if (sheltered.changed) {
        turn_back(doc, out.errors);
        if (!out.errors.empty()) return out;
    }
    auto made = std::make_shared<pack>();
    // The hash is taken of the file's own bytes, not of the sheltered text.
    made->hash = pack_hash(text);
    pack_words words(out.errors, base);
    words.read(doc, *made);
    // One fault is enough to withhold the pack, so a half-filled one never leaves this function.
    if (out.errors.empty()) out.read = std::move(made);
    return out;
}

pack_reading read_pack_file(const std::string& path, const pack* base) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, {{0, 0, "", "cannot open the file"}}};
    // Read one byte past the limit, so a larger file is named as such and never read whole.
    std::string text(pack_limits::file_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer ends the read with eof and fail set, which is normal here;
    // only bad means the read itself broke.
    if (in.bad()) return {nullptr, {{0, 0, "", "cannot read the file"}}};
    if (text.size() > pack_limits::file_bytes)
        return {nullptr,
                {{0, 0, "",
                  "the file is larger than the limit of " +
                      std::to_string(pack_limits::file_bytes) + " bytes"}}};
    return read_pack(text, path, base);
}

} // namespace gyre
