/*
 * Lays a map of written texts over another storage: a lookup tries the map first and goes to from_
 * only when the place was never written here, while writes stop at the map.
 */
#include "settings/kept_storage.h"
#include "settings/settings_file.h"

namespace gyre {

namespace {

std::string place(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
}

} // namespace

std::optional<double> kept_storage::read(std::string_view section, std::string_view key) {
    const auto kept = kept_.find(place(section, key));
    // A kept text that is no number gives nothing, rather than falling back to the older value in
    // from_.
    if (kept != kept_.end()) return parse_number(kept->second);
    return from_.read(section, key);
}

bool kept_storage::write(std::string_view section, std::string_view key, double value) {
    kept_[place(section, key)] = number_text(value);
    return true;
}

std::optional<std::string> kept_storage::read_text(std::string_view section, std::string_view key) {
    const auto kept = kept_.find(place(section, key));
    if (kept != kept_.end()) return kept->second;
    return from_.read_text(section, key);
}

bool kept_storage::write_text(std::string_view section, std::string_view key,
                              std::string_view value) {
    kept_[place(section, key)] = std::string(value);
    return true;
}

} // namespace gyre
