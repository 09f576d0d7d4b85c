// One list of the controls: the F1 card and `gyre --help` are drawn from it, and the README
// and the manual page say the same, row for row, in the same words.
#include "e2e/support.h"
#include "menus/view.h"
#include "presentation/controls_card.h"
#include <cctype>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace gyre::testing {
namespace {

// The lines of a text from the line `from` up to the first after it that starts with `to`.
std::vector<std::string> section(const std::string& text, const std::string& from,
                                 const std::string& to) {
    // The order of the three tests in the loop matters: `inside` is set last, so the opening line
    // itself is left out. With "## " as the end, a "### " heading does not close the section,
    // since its third character is no space. Without an opening line the result is empty; without
    // a closing one it runs to the end of the text.
    std::istringstream in(text);
    std::vector<std::string> out;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (inside && line.rfind(to, 0) == 0) break;
        if (inside) out.push_back(line);
        if (line == from) inside = true;
    }
    return out;
}

// Puts a space where each line ended, so a label wrapped over two lines of a document is still
// found as one phrase.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + " ";
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
    return s;
}

std::string capitalised(std::string s) {
    // The cast keeps a byte above 127 from reaching toupper as a negative number, which is
    // undefined.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// roff as plain text: \- is a hyphen, quotes group words.
std::string plain_roff(std::string s) {
    // The pattern is a backslash and a hyphen, so `"A \- B"` becomes A - B. Trimming comes last,
    // to take off spaces that stood just inside the quotes.
    s = std::regex_replace(s, std::regex(R"(\\-)"), "-");
    s = std::regex_replace(s, std::regex("\""), "");
    return trimmed(s);
}

TEST(controls_docs, the_readme_lists_every_control_as_the_game_does) {
    const auto lines = default_control_lines();
    ASSERT_GE(lines.size(), 15u);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& l : section(read_file(GYRE_README), "## Controls", "## ")) {
        if (l.rfind("| ", 0) != 0 || l.rfind("|---", 0) == 0 || l.rfind("| Input", 0) == 0)
            continue;
        // The opening bar has no space before it, so the first " | " is the one between the cells.
        // In "| A | fires |" it is at 3: the keys are the one character from 2, and the rest from
        // 6 is "fires |". The closing bar stays on, which does no harm as only the start is
        // compared.
        const auto bar = l.find(" | ");
        ASSERT_NE(bar, std::string::npos) << l;
        rows.emplace_back(trimmed(l.substr(2, bar - 2)), trimmed(l.substr(bar + 3)));
    }
    // Must stop the test on a difference, because the loop indexes both lists by the same number.
    ASSERT_EQ(rows.size(), lines.size()) << "the README's table and the game's list differ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lines[i].keys);
        EXPECT_EQ(rows[i].first, lines[i].keys);
        // Only the beginning has to agree, so the README may add more after the game's words.
        EXPECT_EQ(rows[i].second.rfind(lines[i].does, 0), 0u) << rows[i].second;
    }
}

TEST(controls_docs, the_manual_page_lists_every_control_as_the_game_does) {
    const auto lines = default_control_lines();
    const auto page = section(read_file(GYRE_MANUAL_PAGE), ".SH CONTROLS", ".SH ");
    std::vector<std::pair<std::string, std::string>> rows;
    // Writing i + 2 on the left keeps the bound right for a page of fewer than two lines, where
    // size() - 2 would wrap round. An entry is .TP, the keys after .B, then the description, of
    // which only the first line is read.
    for (std::size_t i = 0; i + 2 < page.size(); ++i) {
        if (page[i] != ".TP") continue;
        ASSERT_EQ(page[i + 1].rfind(".B ", 0), 0u) << page[i + 1];
        rows.emplace_back(plain_roff(page[i + 1].substr(3)), plain_roff(page[i + 2]));
    }
    ASSERT_EQ(rows.size(), lines.size()) << "the manual page's list and the game's differ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lines[i].keys);
        EXPECT_EQ(rows[i].first, lines[i].keys);
        // The page starts each description with a capital, while the game's list may not.
        EXPECT_EQ(rows[i].second.rfind(capitalised(lines[i].does), 0), 0u) << rows[i].second;
    }
}

TEST(controls_docs, the_help_and_the_card_list_every_control) {
    const auto lines = default_control_lines();
    const auto help = run_gyre("--help");
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.output.find(control_lines_text(lines)), std::string::npos) << help.output;
    // The card writes each line's keys and what they do, in the list's order.
    std::vector<overlay_item> card;
    add_controls_card(card);
    std::vector<std::string> written;
    for (const overlay_item& it : card)
        if (const auto* t = std::get_if<overlay_text>(&it)) written.push_back(t->text);
    // One text comes before the list, then two for each control: 15 controls make 31 texts, and
    // the last pair is at 29 and 30.
    ASSERT_EQ(written.size(), 1 + 2 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(written[1 + 2 * i], lines[i].keys);
        EXPECT_EQ(written[2 + 2 * i], lines[i].does);
    }
}

TEST(controls_docs, the_menu_s_first_row_is_named_as_the_game_names_it_paused_and_on_the_title) {
    const std::string readme = joined(section(read_file(GYRE_README), "### The menu", "## "));
    const std::string page = joined(section(read_file(GYRE_MANUAL_PAGE), ".SH MENU", ".SH "));
    // The label depends on whether the game is paused, and both documents must name both forms.
    for (const bool paused : {true, false}) {
        const std::string label = first_row_label(paused);
        EXPECT_NE(readme.find(label), std::string::npos) << label << " is not in the README";
        EXPECT_NE(page.find(label), std::string::npos) << label << " is not in gyre.6";
    }
}

} // namespace
} // namespace gyre::testing
