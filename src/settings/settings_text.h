#pragma once
// The text of a settings file, read as INI lines and edited in place.
//
// A line is "[section]", "key = value", a comment (";" or "#" first) or anything else, which
// is kept and otherwise ignored. Lines end at "\n", "\r\n" or a lone "\r"; spaces and tabs
// around names and values do not count; a byte-order mark may open the file; sections and keys
// match whatever their case. A key before any section is in the section named "". A value is
// the rest of its one line: nothing continues it onto the next. The same key twice in a
// section (or in two parts of a section) reads as its last value.
//
// A change rewrites only the value of that last line, or adds one line for a new key, so
// every other byte of the file stays as the player wrote it, and what is set reads back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre {

/// One key as read: its section, its name and its value, as they stand in the text.
struct settings_entry {
    std::string section; ///< the section's name as written
    std::string key;     ///< the key's name as written
    std::string value;   ///< the value, spaces around it left out
};

/// A settings file's text and what it says.
class settings_text {
  public:
    /// An empty file.
    settings_text() = default;
    /// Reads the text.
    explicit settings_text(std::string text);

    /// The value of the key in the section, or nothing when there is no such key.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    /// Sets the value of the key in the section, adding the key (and the section) if missing.
    /// A value is stored as it reads back: line breaks in it become spaces, and the blanks at
    /// its ends go.
    void set(std::string_view section, std::string_view key, std::string_view value);
    /// The text as it stands, with every change made.
    const std::string& text() const { return text_; }
    /// Every key line in the order of the text.
    std::vector<settings_entry> entries() const;
    /// The line (from 1) of the key's value as it reads, or nothing when there is no such key.
    std::optional<std::size_t> line_of(std::string_view section, std::string_view key) const {
        const auto i = last_key(section, key);
        return i ? std::optional<std::size_t>(*i + 1) : std::nullopt;
    }

  private:
    // Where a line's parts lie in the text.
    struct line {
        std::size_t begin = 0, end = 0, next = 0; // its text, and where the next line begins
        enum class kind { other, section, key } what = kind::other;
        std::size_t header = no_header;           // the line of the section a key is in
        std::size_t name_begin = 0, name_end = 0; // the section's or key's name
        std::size_t value_begin = 0, value_end = 0;
    };
    static constexpr std::size_t no_header = static_cast<std::size_t>(-1);
    void parse();
    std::string_view name_of(const line& l) const;
    std::string_view section_of(const line& l) const;
    std::string_view line_break() const;
    std::optional<std::size_t> last_key(std::string_view section, std::string_view key) const;
    void insert_after(std::size_t index, const std::string& added);

    std::string text_;
    std::vector<line> lines_;
};

} // namespace gyre
