#pragma once
// The help and version texts as GNU programs print them: lines of at most 80 columns, each
// option with its placeholder, and output that fails to be written is an error.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace gyre {

/// The widest line the help prints.
inline constexpr std::size_t help_width = 80;

/// The text's words in lines of at most `width` columns, every line but the first indented
/// by `indent` and the first taken to begin there too (after what the caller wrote before
/// it); a line break in the text starts a new line. A word longer than a line has one to
/// itself.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width = help_width);

/// CLI11's help laid out as GNU's: "Usage: gyre [OPTION]...", the description, then each
/// option with its short name, long name and placeholder in one column and what it does,
/// wrapped, in the next.
class help_format : public CLI::Formatter {
  public:
    /// The whole help of the program.
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    /// One option's lines.
    std::string make_option(const CLI::Option* opt, bool is_positional) const override;
};

/// What --version prints: the version, the copyright, and the licence.
std::string version_text();

/// Writes a text to the standard output and makes sure it got there: the exit status, 0, or 1
/// after saying on stderr why it could not be written (a full disc, a closed pipe).
int print_to_stdout(const std::string& text);

} // namespace gyre
