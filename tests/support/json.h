#pragma once
// A small JSON reader for trace lines in tests.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gyre::testing {

/// One JSON value.
struct json {
    enum class type { null, boolean, number, string, array, object } t = type::null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<json> a;
    std::map<std::string, json> o;

    /// A member of an object; throws when missing.
    const json& operator[](const std::string& k) const {
        auto it = o.find(k);
        if (it == o.end()) throw std::runtime_error("no member " + k);
        return it->second;
    }
    /// Whether an object has a member.
    bool has(const std::string& k) const { return o.count(k) > 0; }
    /// The number, for numbers.
    double num() const { return n; }
};

/// Parses one JSON text; throws on malformed input.
json parse_json(const std::string& text);

} // namespace gyre::testing
