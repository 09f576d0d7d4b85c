// The trace's JSON: every string it writes is valid JSON that reads back as the text written.
#include "headless/trace.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace gyre {
namespace {

TEST(trace_json, strings_escape_what_json_requires_and_read_back_unchanged) {
    struct row {
        std::string text, written;
    };
    using namespace std::string_literals;
    const row rows[] = {
        {"att_flower_1", R"("att_flower_1")"},
        {"", R"("")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(back\slash)", R"("back\\slash")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f"s, R"("\u0001\u001f")"},
        {"nul\0in"s, R"("nul\u0000in")"},
        // Not control characters: DEL and the slash stay as they are.
        {"\x7f/", "\"\x7f/\""},
        // Well-formed UTF-8 passes through: two, three and four bytes.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.text));
        std::string out = "[";
        append_json_string(out, r.text);
        EXPECT_EQ(out.substr(1), r.written);
        out += ']';
        EXPECT_EQ(nlohmann::json::parse(out).at(0).get<std::string>(), r.text);
    }
}

TEST(trace_json, bytes_that_are_not_utf8_become_replacement_characters) {
    struct row {
        std::string text, read_back;
    };
    const std::string fffd = "\xef\xbf\xbd";
    const row rows[] = {
        {"a\xff"
         "b",
         "a" + fffd + "b"},                              // never part of UTF-8
        {"\x80", fffd},                                  // a continuation with no lead
        {"\xc3", fffd},                                  // cut short at the end
        {"\xc3(", fffd + "("},                           // cut short by a plain character
        {"\xc0\xaf", fffd + fffd},                       // an overlong slash
        {"\xe0\x80\xaf", fffd + fffd + fffd},            // another overlong slash
        {"\xed\xa0\x80", fffd + fffd + fffd},            // a surrogate half
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd}, // beyond U+10FFFF
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.text));
        std::string out;
        append_json_string(out, r.text);
        const auto parsed = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << out;
        EXPECT_EQ(parsed.get<std::string>(), r.read_back);
    }
}

} // namespace
} // namespace gyre
