#pragma once
// The online boards as the settings file keeps them, under [boards]: whether they are on (off
// until the player turns them on) and the address of the service, which a community or a LAN
// runs for itself, so there is none until the player gives one.
#include "core/ports.h"
#include "core/result.h"
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gyre {

/// The settings file's section of the online boards.
inline constexpr const char* boards_section = "boards";
/// 1: the boards are on: tickets are taken, runs sent, boards read. 0, the default: nothing
/// is ever sent.
inline constexpr const char* boards_enabled_key = "enabled";
/// The service's address, http://HOST[:PORT][/PATH] or https://...; empty, the default: none.
inline constexpr const char* boards_url_key = "url";

/// A service's address, checked and written one way: the scheme and host in lower case, the
/// port only when it is not the scheme's own, the path without a slash at its end.
struct service_address {
    bool secure = false; ///< https rather than http
    std::string host;    ///< a name, a dotted IPv4 address or a bracketed IPv6 one
    int port = 80;       ///< the port, the scheme's own when none was given
    std::string path;    ///< the path the API's paths follow, empty or beginning with '/'
    std::string text;    ///< the whole address as written back: "http://127.0.0.1:8080"
    bool operator==(const service_address&) const = default;
};

/// The address a text gives, or why it gives none ("the address must begin with http:// or
/// https://"). Blanks around it are dropped; no user, query or fragment is taken.
result<service_address> parse_service_address(std::string_view text);

/// The boards as the settings file has them.
struct board_settings {
    bool enabled = false;               ///< [boards] enabled
    std::optional<service_address> url; ///< [boards] url, nothing when empty
    bool operator==(const board_settings&) const = default;
};

/// The boards stored in `storage`: a missing key keeps its default, an unreadable one too
/// after one line on `warnings` naming it. Nothing is written.
board_settings read_board_settings(storage_port& storage, std::ostream* warnings);

/// Stores whether the boards are on; false when it could not be written.
bool write_boards_enabled(storage_port& storage, bool on);

/// Stores the service's address (nothing: empty); false when it could not be written.
bool write_boards_url(storage_port& storage, const std::optional<service_address>& url);

} // namespace gyre
