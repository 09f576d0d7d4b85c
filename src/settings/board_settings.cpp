/*
 * Turns the text given as a service's address into one normal form, and reads and writes the two
 * boards settings. parse_service_address trims the text, cuts it from the left into scheme,
 * authority and path, splits the port off the authority, hands the host to checked_host and joins
 * the checked pieces into the text that is stored. read_board_settings runs a stored address
 * through the same parser; a value it refuses leaves the default standing.
 */
#include "settings/board_settings.h"
#include "settings/settings_file.h"
#include <cctype>

namespace gyre {

namespace {

// Longer than any address a player types: a value past it is no address.
constexpr std::size_t longest_address = 2000;

// std::tolower is undefined for negative values other than EOF, which bytes past 127 become where
// char is signed, hence the cast.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool host_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// What a path may hold: the characters a URL's path takes without a query or a fragment.
bool path_char(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    for (char ok : std::string_view("/-._~%!$&'()*+,;=:"))
        if (c == ok) return true;
    return false;
}

// Checks a host whose port is already cut off and gives it in lower case. A leading '[' picks the
// IPv6 rules, and the brackets stay in the result, so [::1] comes back as it stands.
result<std::string> checked_host(std::string_view h) {
    if (h.empty()) return failure{"the address has no host"};
    if (h.front() == '[') {
        if (h.size() < 3 || h.back() != ']') return failure{"an IPv6 host is written [ADDRESS]"};
        for (char c : h.substr(1, h.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return failure{"an IPv6 host holds hexadecimal digits, ':' and '.' only"};
        std::string out;
        for (char c : h) out += lower(c);
        return out;
    }
    if (h.size() > 253) return failure{"the host name is longer than 253 characters"};
    std::string out;
    for (char c : h) {
        if (!host_char(c)) return failure{"a host name holds letters, digits, '-' and '.' only"};
        out += lower(c);
    }
    // front() and back() need a character, which the empty check at the top guarantees. This
    // refuses .lan, lan. and a..b alike.
    if (out.front() == '.' || out.back() == '.' || out.find("..") != std::string::npos)
        return failure{"a host name's parts may not be empty"};
    return out;
}

std::string trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return std::string(t);
}

} // namespace

result<service_address> parse_service_address(std::string_view given) {
    // rest, host and path below are views into this copy, so it has to live until the address is
    // built.
    const std::string text = trimmed(given);
    if (text.size() > longest_address)
        return failure{"the address is longer than " + std::to_string(longest_address) +
                       " characters"};
    service_address a;
    std::string_view rest = text;
    std::string scheme;
    if (const auto colon = rest.find("://"); colon != std::string_view::npos)
        for (char c : rest.substr(0, colon)) scheme += lower(c);
    if (scheme == "http") {
        a.port = 80;
    } else if (scheme == "https") {
        a.secure = true;
        a.port = 443;
    } else {
        return failure{"the address must begin with http:// or https://"};
    }
    rest.remove_prefix(scheme.size() + 3);
    if (rest.find_first_of("?#") != std::string_view::npos)
        return failure{"the address may not hold a query or a fragment ('?', '#')"};
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos)
        return failure{"the address may not hold a user name ('@')"};
    // The port follows the last ':' that is outside an IPv6 host's brackets.
    std::string_view host = authority;
    const auto bracket = authority.rfind(']');
    const auto port_colon = authority.rfind(':');
    // In [::1] the last colon is inside the brackets, so no port is read; in [::1]:8080 it follows
    // them, giving host [::1] and port 8080.
    if (port_colon != std::string_view::npos &&
        (bracket == std::string_view::npos || port_colon > bracket)) {
        host = authority.substr(0, port_colon);
        const std::string_view digits = authority.substr(port_colon + 1);
        // Five digits at most keep std::stoi from overflowing and throwing; 99999 passes here and
        // is refused by the range check.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return failure{"the port must be a number from 1 to 65535"};
        const int port = std::stoi(std::string(digits));
        if (port < 1 || port > 65535) return failure{"the port must be a number from 1 to 65535"};
        a.port = port;
    }
    auto checked = checked_host(host);
    if (!checked) return failure{checked.error()};
    a.host = *checked;
    for (char c : path)
        if (!path_char(c))
            return failure{"the path holds a character an address may not: '" +
                           std::string(1, std::isprint(static_cast<unsigned char>(c)) ? c : '?') +
                           "'"};
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    a.path = std::string(path);
    // Port 443 is dropped under https but kept under http, so an address comes out the same with
    // or without its scheme's own port.
    const bool own_port = a.port == (a.secure ? 443 : 80);
    a.text = scheme + "://" + a.host + (own_port ? "" : ":" + std::to_string(a.port)) + a.path;
    return a;
}

board_settings read_board_settings(storage_port& storage, std::ostream* warnings) {
    board_settings out;
    const auto warn = [&](const char* key, const std::string& text, const std::string& what,
                          const char* fallback) {
        if (warnings)
            *warnings << "gyre: " << settings_place(storage, boards_section, key) << " = "
                      << shown_value(text) << " is not " << what << "; using " << fallback << "\n";
    };
    if (const auto text = storage.read_text(boards_section, boards_enabled_key)) {
        // A whole 0 is accepted silently; text that is no number, or another value such as 2,
        // draws the warning and leaves the boards off.
        const auto d = parse_plain_decimal(trimmed(*text));
        if (d && d->is_whole("1"))
            out.enabled = true;
        else if (!d || !d->is_whole("0"))
            warn(boards_enabled_key, *text, "0 or 1", "0 (off)");
    }
    if (const auto text = storage.read_text(boards_section, boards_url_key)) {
        // A blank value means no address was given, so it skips the parser, which would refuse it
        // and cause a warning.
        if (!trimmed(*text).empty()) {
            if (auto a = parse_service_address(*text))
                out.url = std::move(*a);
            else
                warn(boards_url_key, *text, "a service's address (" + a.error() + ")", "none");
        }
    }
    return out;
}

bool write_boards_enabled(storage_port& storage, bool on) {
    return storage.write(boards_section, boards_enabled_key, on ? 1 : 0);
}

// For an address parse_service_address built, the text stored here parses back to an equal one.
bool write_boards_url(storage_port& storage, const std::optional<service_address>& url) {
    return storage.write_text(boards_section, boards_url_key, url ? url->text : "");
}

} // namespace gyre
