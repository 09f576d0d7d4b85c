#include "core/real_text.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace gyre {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Where the text of a real in std::from_chars' general form ends, or `first` when there is
// none: an optional minus, digits with an optional point, an optional exponent; or inf,
// infinity, nan and nan(chars), in any case. No plus sign, no blanks, no hexadecimal.
const char* end_of_real(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto word = [&](const char* w) {
        const std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(last - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    if (word("infinity") || word("inf")) return p;
    if (word("nan")) {
        // nan(n-char-sequence), when the sequence closes.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (is_digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && is_digit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && is_digit(*p)) ++p;
        any = any || p != fraction;
    }
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && is_digit(*q)) ++q;
        if (q != exponent) p = q; // "1e" reads as 1, the "e" left over
    }
    return p;
}

#ifdef __EMSCRIPTEN__
// The browser's own shortest digits of v, as d.ddde+x: the C library's printf works in a
// long double that WebAssembly emulates, far too slowly for a trace's millions of numbers.
EM_JS(void, js_shortest_exponential, (double v, char* out, int room),
      { stringToUTF8(v.toExponential(), out, room); });
#endif

// v as [-]d[.ddd]e[+-]x with the fewest significant digits that read back as v, the digits
// nearest to v among those.
void shortest_exponential(double v, char* buf, std::size_t room) {
#ifdef __EMSCRIPTEN__
    js_shortest_exponential(v, buf, static_cast<int>(room));
#else
    // printf rounds correctly, so the first precision that reads back gives the digits
    // nearest to v among the shortest; more digits never read back worse, so the fewest are
    // found by halving.
    const auto reads_back = [&](int precision) {
        std::snprintf(buf, room, "%.*e", precision, v);
        return std::strtod(buf, nullptr) == v;
    };
    int low = 0, high = 16; // 17 significant digits always read back
    while (low < high) {
        const int mid = (low + high) / 2;
        if (reads_back(mid))
            high = mid;
        else
            low = mid + 1;
    }
    reads_back(low);
#endif
}

// The text of v in fixed and in scientific form, from its shortest digits and the power of
// ten of the first of them; the shorter of the two, fixed on a tie, as std::to_chars says.
std::string shortest_form(double value, bool negative, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += digits;
    } else if (exponent + 1 >= n) {
        fixed += digits;
        fixed.append(static_cast<std::size_t>(exponent + 1 - n), '0');
        // A whole number is written in full, its every digit exact, as printf writes it.
        // Below 2^53 that is the shortest digits padded with zeros; above, not always.
        if (std::fabs(value) >= 9007199254740992.0) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", value);
            fixed = whole;
        }
    } else {
        fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        fixed += '.';
        fixed += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    std::string sci = negative ? "-" : "";
    sci += digits[0];
    if (n > 1) {
        sci += '.';
        sci += digits.substr(1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += e;
    return sci.size() < fixed.size() ? sci : fixed;
}

} // namespace

std::to_chars_result portable_real_to_chars(char* first, char* last, double v) {
    std::string text;
    if (std::isnan(v)) {
        text = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        text = v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        text = std::signbit(v) ? "-0" : "0";
    } else {
        char buf[40];
        shortest_exponential(v, buf, sizeof buf);
        // buf is [-]d[.ddd]e[+-]xx
        const char* p = buf;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::string digits;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int exponent = std::atoi(p + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        text = shortest_form(v, negative, digits, exponent);
    }
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

std::from_chars_result portable_real_from_chars(const char* first, const char* last, double& out) {
    const char* end = end_of_real(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod reads a terminated copy of just that text, so nothing after it is looked at.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // As std::from_chars: a number too large, or too small to be anything but zero, is out
    // of range and leaves `out` as it was; a subnormal one is read.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {end, std::errc::result_out_of_range};
    out = v;
    return {end, std::errc{}};
}

// The library's own conversions where it has them for reals: libstdc++ does, the web build's
// libc++ not yet.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::to_chars_result real_to_chars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}

std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
    return std::from_chars(first, last, out);
}
#else
std::to_chars_result real_to_chars(char* first, char* last, double v) {
    return portable_real_to_chars(first, last, v);
}

std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
    return portable_real_from_chars(first, last, out);
}
#endif

} // namespace gyre
