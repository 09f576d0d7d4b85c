/*
 * Makes random ids and bearer tokens, hashes and compares secrets, and reads a token back out of
 * an Authorization header. Ids and secrets are random bytes written in base32, and the same
 * alphabet is checked on the way in. A failure in OpenSSL's random or hash calls throws, while
 * malformed text from a client gives false or nothing.
 */
#include "boards/ids.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace gyre::boards {

namespace {

// A letter's place is its five-bit value, 0 to 31. base32_letter() must accept just these, or
// tokens made here would be refused later.
constexpr const char* letters32 = "abcdefghijklmnopqrstuvwxyz234567";

// Ids and secrets share one alphabet, so a token splits at its one dot.
bool base32_letter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '2' && ch <= '7');
}

} // namespace

std::string random_bytes(std::size_t n) {
    std::string out(n, '\0');
    if (n != 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("the system gave no random bytes");
    return out;
}

std::string base32(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        // At most 4 bits wait from the byte before, so 12 are in use at most; older ones drift off
        // the top without harm.
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += letters32[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // Left-over bits are filled up with zeros on the right. The byte 0xFF gives 11111, a "7", then
    // 111 becomes 11100, which is 28, a "4": "74".
    if (bits > 0) out += letters32[(buffer << (5 - bits)) & 31];
    return out;
}

std::string new_id(std::size_t letters) {
    // Rounded up to whole bytes: 10 letters need 50 bits, so 7 bytes are drawn, which make 12
    // letters, cut to 10 below.
    std::string out = base32(random_bytes((letters * 5 + 7) / 8));
    out.resize(letters);
    return out;
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string hmac_sha256(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
              &size))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // CRYPTO_memcmp looks at every byte, where an ordinary comparison could stop at the first
    // difference and show by its time how much was right.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bearer_token new_token(const std::string& player) {
    // 32 bytes are 256 bits: 51 full letters and one for the last bit, the 52 that
    // token_of_header() asks for.
    return bearer_token{player, base32(random_bytes(32))};
}

std::string token_text(const bearer_token& t) {
    return t.player + "." + t.secret;
}

bool looks_like_id(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char ch : text)
        if (!base32_letter(ch)) return false;
    return true;
}

std::optional<bearer_token> token_of_header(std::string_view header) {
    constexpr std::string_view scheme = "Bearer ";
    // Something must follow the scheme, and this also keeps the indexing below within the header.
    if (header.size() <= scheme.size()) return std::nullopt;
    // The scheme's name is case-insensitive.
    for (std::size_t i = 0; i + 1 < scheme.size(); ++i) {
        const char a = header[i] >= 'A' && header[i] <= 'Z' ? char(header[i] + 32) : header[i];
        const char b = scheme[i] >= 'A' && scheme[i] <= 'Z' ? char(scheme[i] + 32) : scheme[i];
        if (a != b) return std::nullopt;
    }
    // The loop above stops short of the scheme's last character, the space, which is checked here.
    if (header[scheme.size() - 1] != ' ') return std::nullopt;
    std::string_view rest = header.substr(scheme.size());
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    // The first dot divides the two; a second one would fall in the secret and fail the alphabet
    // check.
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view player = rest.substr(0, dot);
    const std::string_view secret = rest.substr(dot + 1);
    if (!looks_like_id(player) || secret.size() != 52) return std::nullopt;
    for (char ch : secret)
        if (!base32_letter(ch)) return std::nullopt;
    return bearer_token{std::string(player), std::string(secret)};
}

} // namespace gyre::boards
