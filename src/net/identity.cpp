/*
 * Keeps the player's name and their id and token on each service, and turns them into a small
 * line-based text and back. Loading goes from read_private_file to parse_identity, which refuses
 * the whole text at the first bad line; saving goes from identity_text to write_private_file. The
 * parser checks names with name_problem and refuses a second player on one service, a state that
 * set avoids by forgetting the old player first. The writer checks nothing, so what is put in the
 * struct must already meet the parser's rules if it is to load again.
 */
#include "net/identity.h"
#include "net/answers.h"
#include "net/private_file.h"
#include "settings/board_settings.h"
#include <algorithm>
#include <cctype>
#include <random>
#include <sstream>

namespace gyre::net {

namespace {

constexpr const char* magic = "# gyre-boards-player 1";
// Far more than a player on every service a player meets.
constexpr std::size_t largest_file = 64 << 10;
constexpr std::size_t longest_name_characters = 16;

// The characters of UTF-8 text, or nothing when it is not UTF-8.
std::optional<std::size_t> characters(std::string_view s) {
    // Counts code points, not bytes: "Zoë" is four bytes and gives 3. The lead byte tells the
    // length, and a byte that cannot lead (0x80 to 0xc1, or 0xf5 and up) gives length 0, which
    // ends the count.
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80                ? 1
                                : c >= 0xc2 && c < 0xe0 ? 2
                                : c >= 0xe0 && c < 0xf0 ? 3
                                : c >= 0xf0 && c < 0xf5 ? 4
                                                        : 0;
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end is refused without reading past the view.
        if (len == 0 || i + len > s.size()) return std::nullopt;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return std::nullopt;
        i += len;
    }
    return n;
}

} // namespace

// The pointer goes into `players`, so a later set or forget can leave it dangling.
const service_player* identity::on(std::string_view service) const {
    for (const service_player& p : players)
        if (p.service == service) return &p;
    return nullptr;
}

// `p` is a copy of its own, so the view of its service handed to forget stays good while `players`
// is rearranged. The new player goes to the end of the list.
void identity::set(service_player p) {
    forget(p.service);
    players.push_back(std::move(p));
}

void identity::forget(std::string_view service) {
    std::erase_if(players, [&](const service_player& p) { return p.service == service; });
}

std::string identity_text(const identity& i) {
    std::string out = std::string(magic) + "\n";
    // An empty name gets no line, because the parser would refuse "name " with nothing after it.
    if (!i.name.empty()) out += "name " + i.name + "\n";
    for (const service_player& p : i.players)
        out += "player " + p.service + " " + p.id + " " + p.token + "\n";
    return out;
}

result<identity> parse_identity(std::string_view text) {
    identity out;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        return failure{"line " + std::to_string(number) + ": " + why};
    };
    bool named = false;
    while (std::getline(lines, line)) {
        ++number;
        // Text with CRLF line ends reads the same as text with LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line is compared before comments are skipped; it begins with '#' itself and
        // would otherwise pass as one.
        if (number == 1) {
            if (line != magic) return fail(std::string("expected '") + magic + "'");
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("name ")) {
            if (named) return fail("a second name");
            named = true;
            out.name = line.substr(5);
            if (const std::string why = name_problem(out.name); !why.empty()) return fail(why);
            continue;
        }
        // Splitting on white space means that no field may hold a space; a fifth word makes the
        // line fail, as does a missing token.
        std::istringstream words(line);
        std::string word, service, id, token, more;
        words >> word >> service >> id >> token;
        if (word != "player" || token.empty() || (words >> more))
            return fail("expected 'name NAME' or 'player SERVICE ID TOKEN'");
        // Only the exact spelling the address parser gives back is accepted. identity::on compares
        // plain strings, so another spelling of the same address would slip past the check for a
        // second player.
        const auto address = parse_service_address(service);
        if (!address || address->text != service) return fail("no service's address");
        // A token carries its own player's id: for the id "k3m2x7qpab" it has to start with
        // "k3m2x7qpab.".
        if (!looks_like_id(id) || !looks_like_token(token) || !token.starts_with(id + "."))
            return fail("no player's id and token");
        if (out.on(service)) return fail("a second player on " + service);
        out.players.push_back({service, id, token});
    }
    if (number == 0) return failure{"line 1: the file is empty"};
    return out;
}

std::string name_problem(std::string_view name) {
    const auto n = characters(name);
    if (!n) return "a name must be text in UTF-8";
    if (*n == 0 || *n > longest_name_characters)
        return "a name is 1 to " + std::to_string(longest_name_characters) + " characters";
    // Bytes from 0x80 up pass here, since they were already checked as UTF-8 above; just the ASCII
    // ones are held to the short list.
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || std::isalnum(c) || c == ' ' || c == '-' || c == '_') continue;
        return "a name holds letters, digits, spaces, '-' and '_' only";
    }
    if (name.front() == ' ' || name.back() == ' ')
        return "a name may not begin or end with a space";
    return {};
}

// Picks one of 24 words and one of 24 more, so 576 names are possible and two players can get the
// same one. The longest, such as "Gilded Eclipse", has 14 characters and fits the limit of 16.
std::string generated_name() {
    static constexpr const char* first[] = {"Amber",  "Brisk", "Calm",  "Dusky",  "Eager", "Fleet",
                                            "Gilded", "Hazel", "Ivory", "Jade",   "Keen",  "Lunar",
                                            "Misty",  "Noble", "Onyx",  "Plucky", "Quiet", "Rapid",
                                            "Swift",  "Tidal", "Umber", "Vivid",  "Wild",  "Zesty"};
    static constexpr const char* second[] = {
        "Comet", "Orbit",  "Spiral", "Nova",  "Pulsar", "Quasar", "Meteor", "Eclipse",
        "Ember", "Falcon", "Heron",  "Lynx",  "Otter",  "Raven",  "Fox",    "Wren",
        "Drift", "Vortex", "Spark",  "Prism", "Arc",    "Ray",    "Gyre",   "Tide"};
    std::random_device rd;
    std::uniform_int_distribution<std::size_t> a(0, std::size(first) - 1);
    std::uniform_int_distribution<std::size_t> b(0, std::size(second) - 1);
    return std::string(first[a(rd)]) + " " + second[b(rd)];
}

result<identity> load_identity(const std::filesystem::path& folder, std::string& warning) {
    const std::filesystem::path file = folder / identity_file_name;
    bool widened = false;
    auto text = read_private_file(file, largest_file, widened);
    if (!text) return failure{text.error()};
    // The warning is set before parsing, so the caller gets it even when the text then fails to
    // parse. Otherwise `warning` is left as it was.
    if (widened) warning = file.string() + " could be read by others; it is the owner's alone now";
    if (!*text) return identity{};
    auto parsed = parse_identity(**text);
    if (!parsed) return failure{file.string() + " " + parsed.error()};
    return parsed;
}

result<void> save_identity(const std::filesystem::path& folder, const identity& i) {
    // The error from making the folder is not looked at; the result is that of the write.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return write_private_file(folder / identity_file_name, identity_text(i));
}

} // namespace gyre::net
