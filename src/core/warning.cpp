/*
 * Joins prefix, text and newline in one string reserved up front, so the stream gets a single
 * insertion, then a flush.
 */
#include "core/warning.h"
#include <iostream>
#include <string>

namespace gyre {

void warn(std::ostream& out, std::string_view what) {
    std::string line;
    line.reserve(warning_prefix.size() + what.size() + 1);
    line.append(warning_prefix).append(what).push_back('\n');
    out << line << std::flush;
}

void warn(std::string_view what) {
    warn(std::cerr, what);
}

} // namespace gyre
