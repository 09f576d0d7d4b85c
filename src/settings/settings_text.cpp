/*
 * Splits the text into lines_, a list of records that hold byte offsets, and answers look-ups by
 * cutting names and values out of text_ through them. Reading goes through last_key(), which
 * compares names by way of name_of() and section_of(). A change edits text_ directly, which leaves
 * the offsets stale, so every path through set() ends with parse() building them anew.
 */
#include "settings/settings_text.h"
#include <algorithm>
#include <tuple>
#include <utility>

namespace gyre {

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Only the letters A to Z fold. Other bytes pass unchanged, so accented letters match only when
// written in the same case.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match as players expect of an INI file: whatever the case of their letters.
bool same_name(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// A value as it will read back: one line, without the blanks at its ends.
std::string as_one_line(std::string_view value) {
    // A line break left in a value would start a new line at the next parse() and cut the value
    // short. Each break character becomes one space, so " a\r\nb " is stored as "a", two spaces,
    // "b".
    std::string line(value);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    const auto first = line.find_first_not_of(" \t");
    // An empty or all-blank value ends here, as substr() throws when it starts at npos.
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

} // namespace

settings_text::settings_text(std::string text) : text_(std::move(text)) {
    parse();
}

void settings_text::parse() {
    lines_.clear();
    // The section in force is carried from line to line as an index into lines_, and stays
    // no_header until the first section line.
    std::size_t header = no_header;
    for (std::size_t at = 0; at < text_.size();) {
        line l;
        l.begin = at;
        l.end = std::min(text_.find_first_of("\r\n", at), text_.size());
        l.next = l.end;
        // "\r\n" is one break of two bytes. A last line without a break keeps next equal to end,
        // which insert_after() and set() test for.
        if (l.next < text_.size())
            l.next +=
                text_[l.next] == '\r' && l.next + 1 < text_.size() && text_[l.next + 1] == '\n' ? 2
                                                                                                : 1;
        std::size_t p = at;
        if (at == 0 && text_.compare(0, byte_order_mark.size(), byte_order_mark) == 0 &&
            l.end >= byte_order_mark.size())
            p = byte_order_mark.size();
        while (p < l.end && is_blank(text_[p])) ++p;
        // The ends of a name or value: spaces and tabs around it do not count.
        const auto trimmed = [&](std::size_t from, std::size_t to) {
            while (from < to && is_blank(text_[from])) ++from;
            while (to > from && is_blank(text_[to - 1])) --to;
            return std::pair{from, to};
        };
        if (p < l.end && text_[p] == '[') {
            // The search may run past this line, so a bracket found further down, or none at all,
            // fails the test against l.end. An unclosed "[name" then stays an ordinary line and
            // the keys below it still belong to the section before.
            const std::size_t close = text_.find(']', p + 1);
            if (close < l.end) {
                l.what = line::kind::section;
                std::tie(l.name_begin, l.name_end) = trimmed(p + 1, close);
                // This line is pushed further down, so the present size is the index it will get.
                header = lines_.size();
            }
        } else if (p < l.end && text_[p] != ';' && text_[p] != '#') {
            // The first equals sign splits the line: "a = b = c" has the value "b = c". A line
            // such as "= 5" has no name and is not a key, while "a =" is a key with an empty
            // value.
            const std::size_t equals = text_.find('=', p);
            if (equals < l.end) {
                std::tie(l.name_begin, l.name_end) = trimmed(p, equals);
                if (l.name_end > l.name_begin) {
                    l.what = line::kind::key;
                    l.header = header;
                    std::tie(l.value_begin, l.value_end) = trimmed(equals + 1, l.end);
                }
            }
        }
        lines_.push_back(l);
        at = l.next;
    }
}

// The view points into text_, so it must not be used after text_ changes.
std::string_view settings_text::name_of(const line& l) const {
    return std::string_view(text_).substr(l.name_begin, l.name_end - l.name_begin);
}

std::string_view settings_text::section_of(const line& l) const {
    return l.header == no_header ? std::string_view() : name_of(lines_[l.header]);
}

std::string_view settings_text::line_break() const {
    const std::size_t first = text_.find_first_of("\r\n");
    if (first != std::string::npos && text_.compare(first, 2, "\r\n") == 0) return "\r\n";
    return "\n";
}

std::optional<std::size_t> settings_text::last_key(std::string_view section,
                                                   std::string_view key) const {
    // Going backwards makes the last duplicate win. The test comes before the decrement, so index
    // 0 is visited and an empty list does not wrap around.
    for (std::size_t i = lines_.size(); i-- > 0;) {
        const line& l = lines_[i];
        if (l.what == line::kind::key && same_name(name_of(l), key) &&
            same_name(section_of(l), section))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> settings_text::value(std::string_view section,
                                                std::string_view key) const {
    const auto i = last_key(section, key);
    if (!i) return std::nullopt;
    const line& l = lines_[*i];
    return text_.substr(l.value_begin, l.value_end - l.value_begin);
}

// The offsets are not renewed here; the caller must run parse() before using lines_ again. After a
// last line "a = 1" without a break, "\nb = 2" goes in, and the text still ends without one.
void settings_text::insert_after(std::size_t index, const std::string& added) {
    const line& l = lines_[index];
    const std::string nl(line_break());
    // The last line of a file may have no line break of its own: the new line brings one.
    std::string line = l.next == l.end ? nl : std::string();
    line.append(added);
    if (l.next != l.end) line.append(nl);
    text_.insert(l.next, line);
}

// Only the value is brought into shape. Section and key are written as given, so they must be
// names that parse() can read back.
void settings_text::set(std::string_view section, std::string_view key, std::string_view given) {
    const std::string value = as_one_line(given);
    if (const auto i = last_key(section, key)) {
        const line& l = lines_[*i];
        // Only the bytes of the value are replaced, so the player's spelling of the key and the
        // spacing around the value stay.
        text_.replace(l.value_begin, l.value_end - l.value_begin, value);
        parse();
        return;
    }
    std::string entry(key);
    // Written as the game has always written its keys.
    entry.append(" = ").append(value);
    const std::string nl(line_break());
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].what == line::kind::section && same_name(name_of(lines_[i]), section))
            header = i;
    if (header) {
        // After the section's last key, so comments and blank lines after it stay after it.
        std::size_t after = *header;
        for (std::size_t i = after + 1; i < lines_.size() && lines_[i].what != line::kind::section;
             ++i)
            if (lines_[i].what == line::kind::key) after = i;
        insert_after(after, entry);
    } else if (section.empty()) {
        // Keys of no section stand before the first section: at the top, after the mark.
        const std::size_t top = text_.compare(0, byte_order_mark.size(), byte_order_mark) == 0
                                    ? byte_order_mark.size()
                                    : 0;
        text_.insert(top, entry.append(nl));
    } else {
        // Without this break "[section]" would join the unfinished last line. Setting k to 2 in a
        // new section s turns "x=1" into "x=1\n\n[s]\nk = 2\n".
        if (!lines_.empty() && lines_.back().next == lines_.back().end) text_ += nl;
        // A blank line before a new section, as between the sections the game writes.
        const bool blank_before = lines_.empty() || lines_.back().begin == lines_.back().end;
        if (!blank_before) text_ += nl;
        text_.append("[").append(section).append("]").append(nl).append(entry).append(nl);
    }
    parse();
}

std::vector<settings_entry> settings_text::entries() const {
    std::vector<settings_entry> out;
    for (const line& l : lines_)
        if (l.what == line::kind::key)
            out.push_back({std::string(section_of(l)), std::string(name_of(l)),
                           text_.substr(l.value_begin, l.value_end - l.value_begin)});
    return out;
}

} // namespace gyre
