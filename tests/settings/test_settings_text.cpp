// The settings text: how players' files read, and that a save changes only what it sets.
#include "settings/settings_text.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace gyre {
namespace {

using namespace std::string_literals;

// The lines of a text, split at any line break.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.push_back(line);
            line.clear();
            // A CR with an LF after it is one break, so "a\r\n\nb" gives "a", "" and "b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    // A last line without a break still counts, while a text that ends in a break gives no extra
    // empty line.
    if (!line.empty()) out.push_back(line);
    return out;
}

// Tells the two keys the save test sets from all the others. Case is ignored, as the reader
// ignores it, so [GENERAL] hiscore is left out of the check for unchanged keys too.
bool ours(const settings_entry& e) {
    const auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    return lower(e.section) == "general" && (lower(e.key) == "hiscore" || lower(e.key) == "sound");
}

TEST(settings_text, players_files_read_as_an_ini_file_reads) {
    struct row {
        const char* what;
        std::string text;
        std::optional<std::string> hiscore, sound;
    };
    // An empty optional means the key is absent, while "" means it is there with nothing after the
    // equals sign. [other without its bracket opens no section, so the sound line after it still
    // belongs to general. A byte-order mark is skipped only at the very start: after a stray CR it
    // spoils the heading, and hiscore then belongs to no section.
    const row rows[] = {
        {"plain", "[general]\nhiscore=42\nsound=1\n", "42", "1"},
        {"spaces and tabs", "  [ general ]  \n\thiscore \t=  42 \t\nsound=\n", "42", ""},
        {"CRLF", "[general]\r\nhiscore=42\r\n", "42", {}},
        {"lone CR", "[general]\rhiscore=42\rsound=1", "42", "1"},
        {"byte-order mark", "\xef\xbb\xbf[general]\nhiscore=42\n", "42", {}},
        {"mark after a stray CR is no mark", "\r\xef\xbb\xbf[general]\nhiscore=42\n", {}, {}},
        {"any case", "[GENERAL]\nHiScore=42\n", "42", {}},
        {"last one counts", "[general]\nhiscore=1\nhiscore=42\n", "42", {}},
        {"sections merge", "[general]\nhiscore=1\n[x]\nsound=9\n[General]\nhiscore=42\n", "42", {}},
        {"no section", "hiscore=42\n", {}, {}},
        {"other section", "[other]\nhiscore=42\n", {}, {}},
        {"comments", "; hiscore=1\n[general]\n# sound=1\nhiscore=42\n", "42", {}},
        {"unclosed section", "[general]\nhiscore=42\n[other\nsound=1\n", "42", "1"},
        {"text after the bracket", "[general] ; mine\nhiscore=42\n", "42", {}},
        {"no multi-line values", "[general]\nhiscore=<<<END\n42\nEND\n", "<<<END", {}},
        {"equals in the value", "[general]\nsound=a=b\n", {}, "a=b"},
        {"no key", "[general]\n=42\nhiscore\n", {}, {}},
    };
    for (const auto& r : rows) {
        const settings_text t(r.text);
        EXPECT_EQ(t.value("general", "hiscore"), r.hiscore) << r.what;
        EXPECT_EQ(t.value("general", "sound"), r.sound) << r.what;
    }
    // Keys above the first heading are found under the empty section name.
    EXPECT_EQ(settings_text("top=1\n[general]\n").value("", "top"), "1");
}

TEST(settings_text, a_save_reads_back_as_written_and_keeps_every_other_line) {
    struct row {
        const char* what;
        std::string text;
        std::string saved; // the text after setting hiscore to 17 and sound to 1; "" not checked
    };
    // A value is replaced alone, with the spaces around it kept: "hiscore = 3 " becomes "hiscore =
    // 17 ". A new key is written as "sound = 1" right after the section's last key, ahead of blank
    // lines and comments that lead to the next section, and with the file's own line break. A text
    // without a break at its end still has none afterwards.
    const row rows[] = {
        {"empty", "", "[general]\nhiscore = 17\nsound = 1\n"},
        {"in place", "[general]\nhiscore = 3 \nsound= 0\n", "[general]\nhiscore = 17 \nsound= 1\n"},
        {"no line break at the end", "[general]\nhiscore=3", "[general]\nhiscore=17\nsound = 1"},
        {"CRLF kept", "; mine\r\n[general]\r\nhiscore=3\r\n",
         "; mine\r\n[general]\r\nhiscore=17\r\nsound = 1\r\n"},
        {"new keys after the section's last key", "[general]\nvolume=2\n\n; then\n[other]\nx=1\n",
         "[general]\nvolume=2\nhiscore = 17\nsound = 1\n\n; then\n[other]\nx=1\n"},
        {"a section added at the end", "[other]\nx=1\n",
         "[other]\nx=1\n\n[general]\nhiscore = 17\nsound = 1\n"},
        {"byte-order mark kept", "\xef\xbb\xbf[general]\nhiscore=8\n",
         "\xef\xbb\xbf[general]\nhiscore=17\nsound = 1\n"},
        // A multi-line value of another reader's dialect is lines of our own: all kept.
        {"multi-line value before the section",
         "note = <<<END\nsome words\nEND\n[general]\nhiscore=3\n", ""},
        {"multi-line value inside the section",
         "[general]\nmotto=<<<EOT\nhiscore=99\nEOT\nhiscore=3\n", ""},
        {"a stray CR before the mark", "\r\xef\xbb\xbf[general]\nsound=0\n", ""},
        {"duplicates", "[general]\nhiscore=1\nsound=0\n[x]\ny=2\n[GENERAL]\nhiscore=2\n", ""},
        {"junk and NUL bytes", "[general]\njunk\n\0=\x01\nkey\x7f=v\n"s, ""},
        {"keys before any section", "top = a\n[general]\n", ""},
        {"only a mark", "\xef\xbb\xbf", ""},
        {"only a CR", "\r", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        settings_text t(r.text);
        // Taken before the two sets, which change t.
        const auto before = t.entries();
        t.set("general", "hiscore", "17");
        t.set("general", "sound", "1");
        const settings_text back(t.text());
        EXPECT_EQ(back.value("general", "hiscore"), "17");
        EXPECT_EQ(back.value("general", "sound"), "1");
        // Every other key reads as it did, whatever the file held around it.
        for (const auto& e : before)
            if (!ours(e)) {
                // Compared with what the old text reads for the key, not with this entry's own
                // value: when a key stands twice, the earlier entry is not the one that counts.
                EXPECT_EQ(back.value(e.section, e.key),
                          settings_text(r.text).value(e.section, e.key))
                    << "[" << e.section << "] " << e.key;
            }
        // Every comment and every line the reader makes nothing of is still there.
        const auto now = lines_of(t.text());
        // line[0] is reached only when the line holds an equals sign, so an empty line is never
        // indexed.
        for (const auto& line : lines_of(r.text))
            if (line.find('=') == std::string::npos || line[0] == ';' || line[0] == '#') {
                // Looks for the line anywhere in the new text; the order is checked only by the
                // rows that give the full saved text.
                EXPECT_NE(std::find(now.begin(), now.end(), line), now.end()) << line;
            }
        if (!r.saved.empty()) {
            EXPECT_EQ(t.text(), r.saved);
        }
        // Saving what reads back changes nothing more.
        settings_text again(t.text());
        // Setting a value that is already there must give the same bytes, or repeated saves would
        // keep changing the player's file.
        again.set("general", "hiscore", "17");
        EXPECT_EQ(again.text(), t.text());
    }
}

// A line break inside a value would end its line, and the rest would be read as a line of its own.
TEST(settings_text, a_text_value_is_kept_to_one_line_as_it_reads_back) {
    settings_text t("[controls]\nleft=Left\nright=Right\n");
    // Spaces and tabs at the ends go, and each break character becomes one space, so CR and LF
    // together leave two: "Left,  A".
    t.set("controls", "left", " Left,\r\nA \t");
    // This key is not in the text yet, so the same cleaning has to apply to an added key as to a
    // replaced one.
    t.set("controls", "pause", "P\rEscape");
    const settings_text back(t.text());
    EXPECT_EQ(back.value("controls", "left"), "Left,  A");
    EXPECT_EQ(back.value("controls", "pause"), "P Escape");
    EXPECT_EQ(back.value("controls", "right"), "Right");
    EXPECT_EQ(t.text(), "[controls]\nleft=Left,  A\nright=Right\npause = P Escape\n");
}

} // namespace
} // namespace gyre
