/*
 * Turns a JSON text into a tree of json values by recursive descent. One cursor moves forward
 * through the text, and the next character that is not blank decides which kind of value is read,
 * with a nested call for each member or element. A syntax error it detects is thrown as
 * std::runtime_error and passes through all the nested calls to the caller of parse_json.
 */
#include "support/json.h"
#include <cstdlib>

namespace gyre::testing {

namespace {

struct reader {
    const std::string& t;
    std::size_t i = 0;
    void ws() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
    }
    char peek() {
        // Leaves i on the character returned, which value() relies on when it compares words or
        // converts a number from i.
        ws();
        if (i >= t.size()) throw std::runtime_error("unexpected end");
        return t[i];
    }
    void expect(char c) {
        if (peek() != c) throw std::runtime_error(std::string("expected ") + c);
        ++i;
    }
    std::string str() {
        expect('"');
        std::string out;
        while (i < t.size() && t[i] != '"') {
            // Drops the backslash and keeps the character after it, so an escaped quote does not
            // end the string.
            if (t[i] == '\\') ++i;
            out += t[i++];
        }
        ++i;
        return out;
    }
    json value() {
        json v;
        const char c = peek();
        if (c == '{') {
            v.t = json::type::object;
            ++i;
            // The empty object is taken here, because the loop below starts by demanding a key.
            if (peek() == '}') return ++i, v;
            for (;;) {
                std::string k = str();
                expect(':');
                v.o[k] = value();
                if (peek() == ',') {
                    ++i;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.t = json::type::array;
            ++i;
            if (peek() == ']') return ++i, v;
            for (;;) {
                v.a.push_back(value());
                if (peek() == ',') {
                    ++i;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.t = json::type::string;
            v.s = str();
            return v;
        }
        if (t.compare(i, 4, "true") == 0) return i += 4, v.t = json::type::boolean, v.b = true, v;
        if (t.compare(i, 5, "false") == 0) return i += 5, v.t = json::type::boolean, v;
        if (t.compare(i, 4, "null") == 0) return i += 4, v;
        char* end = nullptr;
        v.n = std::strtod(t.c_str() + i, &end);
        // strtod sets end just past what it used, or to its start when it found no number; for 12
        // beginning at i = 1, i becomes 3.
        if (end == t.c_str() + i) throw std::runtime_error("bad value");
        i = static_cast<std::size_t>(end - t.c_str());
        v.t = json::type::number;
        return v;
    }
};

} // namespace

json parse_json(const std::string& text) {
    reader r{text};
    return r.value();
}

} // namespace gyre::testing
