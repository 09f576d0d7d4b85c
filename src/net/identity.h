#pragma once
// The player on the boards: the name they chose, and for each service they play on, the id
// and secret token it gave them. Kept in the data folder's boards-player, which only its owner
// may read, and nowhere else: never in the settings file, never in a log line.
#include "core/result.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyre::net {

/// The file's name inside the data folder.
inline constexpr const char* identity_file_name = "boards-player";

/// The player as one service knows them.
struct service_player {
    std::string service; ///< the service's address, as the settings write it
    std::string id;      ///< the player's id there
    std::string token;   ///< the token that proves it, "ID.SECRET"
    bool operator==(const service_player&) const = default;
};

/// Everything boards-player holds.
struct identity {
    std::string name;                    ///< the name the player goes by; empty: none chosen
    std::vector<service_player> players; ///< one for each service
    /// The player on a service, if the service has made them.
    const service_player* on(std::string_view service) const;
    /// Sets the player on a service, in place of any before.
    void set(service_player p);
    /// Forgets the player on a service.
    void forget(std::string_view service);
    bool operator==(const identity&) const = default;
};

/// The file's text:
///
///   # gyre-boards-player 1
///   name Ada
///   player http://127.0.0.1:8080 k3m2x7qpab k3m2x7qpab.q5...
std::string identity_text(const identity& i);

/// What a file's text holds; the failure names the line and the reason.
result<identity> parse_identity(std::string_view text);

/// Why a name cannot be the player's (empty when it can): 1 to 16 characters of UTF-8, no
/// control characters, no punctuation but '-' and '_', no space at either end. The service
/// has the last word on which characters are letters.
std::string name_problem(std::string_view name);

/// A name for a player who has not typed one (a pad player): two words, such as "Amber Comet".
std::string generated_name();

/// Reads boards-player in `folder`: nothing there is an empty identity. A file others could
/// read is made private and `warning` says so.
result<identity> load_identity(const std::filesystem::path& folder, std::string& warning);

/// Writes boards-player in `folder`, owner-only.
result<void> save_identity(const std::filesystem::path& folder, const identity& i);

} // namespace gyre::net
