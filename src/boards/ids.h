#pragma once
// The service's secrets and names for things: random ids, players' tokens and the hashes they
// are kept as, compared in constant time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gyre::boards {

/// n bytes from the system's cryptographic generator; throws when it has none to give.
std::string random_bytes(std::size_t n);

/// Bytes written in base32 (the letters a to z and the digits 2 to 7), five bits a letter.
std::string base32(std::string_view bytes);

/// A new id of `letters` random base32 letters.
std::string new_id(std::size_t letters);

/// The SHA-256 of some bytes, as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

/// The HMAC-SHA-256 of a message under a key, as its 32 raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);

/// Whether two secrets are equal, in a time that depends on their lengths alone.
bool same_secret(std::string_view a, std::string_view b);

/// A player's token as the client sends it: the player's id, a dot, then the secret.
struct bearer_token {
    std::string player; ///< the player's id
    std::string secret; ///< 256 random bits in base32
};

/// A new token for a player: 256 random bits.
bearer_token new_token(const std::string& player);

/// The text of a token, as `Authorization: Bearer` carries it.
std::string token_text(const bearer_token& t);

/// The token in an Authorization header's value, or nothing when it holds none.
std::optional<bearer_token> token_of_header(std::string_view header);

/// Whether text could be one of our ids: 1 to 64 base32 letters.
bool looks_like_id(std::string_view text);

} // namespace gyre::boards
