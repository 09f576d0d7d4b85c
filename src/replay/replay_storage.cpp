/*
 * Answers setting reads from memory, and from the fallback only when memory has no entry. Writes
 * go to memory alone, so a later read of the same key returns the written value and the fallback
 * is left as it was. Numbers and texts are kept apart, so one key can hold both.
 */
#include "replay/replay_storage.h"

namespace gyre {

// The pointer holds only until write next appends, which may move the values.
stored_value* replay_storage::find(std::string_view section, std::string_view key) {
    for (stored_value& v : values_)
        if (v.section == section && v.key == key) return &v;
    return nullptr;
}

std::optional<double> replay_storage::read(std::string_view section, std::string_view key) {
    if (const stored_value* v = find(section, key)) return v->value;
    return fallback_ ? fallback_->read(section, key) : std::nullopt;
}

bool replay_storage::write(std::string_view section, std::string_view key, double value) {
    if (stored_value* v = find(section, key))
        v->value = value;
    else
        values_.push_back(stored_value{std::string(section), std::string(key), value});
    return true;
}

std::optional<std::string> replay_storage::read_text(std::string_view section,
                                                     std::string_view key) {
    const std::string k = std::string(section) + "/" + std::string(key);
    if (auto it = texts_.find(k); it != texts_.end()) return it->second;
    return fallback_ ? fallback_->read_text(section, key) : std::nullopt;
}

bool replay_storage::write_text(std::string_view section, std::string_view key,
                                std::string_view value) {
    texts_[std::string(section) + "/" + std::string(key)] = std::string(value);
    return true;
}

} // namespace gyre
