/*
 * Lays out the help text and writes finished texts to standard output. The help is built as one
 * string: the usage line, the wrapped description, an entry for each option that can be given by
 * name, then the footer. Option entries use the same word wrapper as the description, with an
 * indent that matches their second column. Printing is separate and turns a failed write into an
 * exit status.
 */
#include "app/help_format.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace gyre {

namespace {

// Where what an option does begins, past "  -h, --help" and "      --exit-after-steps N".
constexpr std::size_t description_column = 28;

} // namespace

std::string wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string out;
    std::size_t column = indent; // of the line being written
    bool fresh = true;           // nothing written on this line yet
    const auto new_line = [&] {
        out += '\n';
        out.append(indent, ' ');
        column = indent;
        fresh = true;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // A break in the text also resets the column, so consecutive breaks leave lines holding
        // only the indent.
        if (text[at] == '\n') {
            new_line();
            ++at;
            continue;
        }
        // Spaces are dropped here and one is put back between words on the same line, so runs of
        // them collapse.
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // With width 80 and column 75, a four-letter word ends at 80 and stays, while a
        // five-letter one would reach 81 and moves down. On a fresh line there is no break, or an
        // overlong word would leave an empty line before it.
        if (!fresh && column + 1 + word.size() > width) new_line();
        if (!fresh) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        fresh = false;
        at = end;
    }
    return out;
}

std::string help_format::make_option(const CLI::Option* opt, bool) const {
    std::string names = "  ";
    for (const std::string& s : opt->get_snames()) names += "-" + s + ", ";
    // As wide as "-h, ", so long names line up with or without a short one.
    if (opt->get_snames().empty()) names += "    ";
    bool first = true;
    for (const std::string& l : opt->get_lnames()) {
        names += (first ? "--" : ", --") + l;
        first = false;
    }
    if (!opt->get_option_text().empty()) names += " " + opt->get_option_text();
    // A long name and its placeholder too wide for the column put what it does on a line
    // of its own.
    std::string out = names;
    // At least two spaces must separate the columns: 26 characters still fit, 27 do not. This also
    // keeps the subtraction below from wrapping around.
    if (names.size() + 2 > description_column)
        out += "\n" + std::string(description_column, ' ');
    else
        out += std::string(description_column - names.size(), ' ');
    return out + wrapped(opt->get_description(), description_column) + "\n";
}

std::string help_format::make_help(const CLI::App* app, std::string name,
                                   CLI::AppFormatMode) const {
    std::string out = "Usage: " + name + " [OPTION]...\n";
    out += wrapped(app->get_description(), 0) + "\n\nOptions:\n";
    for (const CLI::Option* o : app->get_options())
        if (o->nonpositional()) out += make_option(o, false);
    const std::string footer = app->get_footer();
    if (!footer.empty()) out += "\n" + footer + (footer.ends_with('\n') ? "" : "\n");
    return out;
}

std::string version_text() {
    return "gyre " GYRE_VERSION "\n" GYRE_COPYRIGHT "\n"
           "Licence: zlib (the game's copyright file holds its text).\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

int print_to_stdout(const std::string& text) {
    // Cleared so that an older error is not reported as the reason for this one.
    errno = 0;
    std::cout << text;
    std::cout.flush();
    // Through the C library's buffer, whose write fails only now on a full disc.
    const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written) return 0;
    // Saved before writing to stderr, which may change errno.
    const int why = errno;
    std::cerr << "gyre: write error" << (why ? std::string(": ") + std::strerror(why) : "") << "\n";
    return 1;
}

} // namespace gyre
