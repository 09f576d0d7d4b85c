/*
 * Lays an in-memory layer over another storage: a write stays in the maps here and reports
 * success, and a read falls back to `from_` only for a place not yet written. Numbers and texts
 * are kept apart, so writing one leaves the other's reads unchanged.
 */
#include "core/kept_storage.h"

namespace gyre {

namespace {

// The slash keeps pairs apart that would otherwise run together: "ab" with "c" gives "ab/c", "a"
// with "bc" gives "a/bc".
std::string place(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
}

} // namespace

std::optional<double> kept_storage::read(std::string_view section, std::string_view key) {
    const auto kept = written_.find(place(section, key));
    if (kept != written_.end()) return kept->second;
    return from_.read(section, key);
}

bool kept_storage::write(std::string_view section, std::string_view key, double value) {
    written_[place(section, key)] = value;
    return true;
}

std::optional<std::string> kept_storage::read_text(std::string_view section, std::string_view key) {
    const auto kept = texts_.find(place(section, key));
    if (kept != texts_.end()) return kept->second;
    return from_.read_text(section, key);
}

bool kept_storage::write_text(std::string_view section, std::string_view key,
                              std::string_view value) {
    texts_[place(section, key)] = std::string(value);
    return true;
}

} // namespace gyre
