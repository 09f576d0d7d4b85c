/*
 * Works out per-user folders from a supplied environment and creates folders on request. Lookups
 * go through the callables in user_environment, so the same code serves the running process and a
 * made-up environment. An XDG variable holding an absolute path wins, and otherwise a default
 * beneath the home folder is used. The pictures folder takes a longer route, through the text of
 * user-dirs.dirs. Finding a folder creates nothing; make_private_folder is the one step that
 * changes the disk.
 */
#include "settings/user_folders.h"
#include "core/files.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gyre {

namespace {

namespace fs = std::filesystem;

// A user-dirs.dirs file is a few lines; one larger than this is not one.
constexpr std::size_t largest_user_dirs = 64 << 10;

// An XDG variable's folder: only an absolute path counts, as the XDG base directory rules
// have it; an empty or relative one is as if it were not set.
std::optional<fs::path> absolute_variable(const user_environment& env, const char* name) {
    // An empty std::function throws when called, so an environment without this lookup counts as
    // one with no variables set.
    const auto value = env.variable ? env.variable(name) : std::nullopt;
    if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
    return fs::path(*value);
}

// The XDG base folder of the variable, or the home folder's default one beneath it.
std::optional<fs::path> base_folder(const user_environment& env, const char* name,
                                    const char* under_home) {
    // The variable's folder is taken as it stands; under_home is appended only to the home folder.
    if (auto set = absolute_variable(env, name)) return set;
    if (auto home = home_folder(env)) return *home / under_home;
    return std::nullopt;
}

// The shell-quoted value of a user-dirs.dirs line after its '=': "$HOME/yyy" or "/yyy",
// backslashes escaping the next character.
std::optional<std::string> unquote(std::string_view v) {
    // The carriage return of a CRLF line is dropped here too, or the closing quote would not be
    // the last character.
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    // The length check keeps a lone quote from passing as both the opening and the closing one.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A backslash with nothing after it is kept as itself, which also keeps the index in
        // range.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out.push_back(v[i]);
    }
    return out;
}

// Appending an empty part gives both paths a trailing slash, so /home/ann and /home/ann/. compare
// equal. The comparison is of text alone: symbolic links are not followed.
bool same_folder(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() / "" == b.lexically_normal() / "";
}

} // namespace

user_environment process_environment() {
    user_environment env;
    env.variable = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    env.password_home = []() -> std::optional<std::string> {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when it has no fixed limit, hence the starting size of our own.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // ERANGE means the entry did not fit. The buffer doubles until it reaches 1 MiB, and if
        // that is still too small, found stays null.
        while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
               buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        if (!found || !found->pw_dir) return std::nullopt;
        // pw_dir points into the buffer, which goes away on return, so the text is copied.
        return std::string(found->pw_dir);
    };
    return env;
}

std::optional<fs::path> home_folder(const user_environment& env) {
    if (auto home = absolute_variable(env, "HOME")) return home;
    const auto from_database = env.password_home ? env.password_home() : std::nullopt;
    if (!from_database || from_database->empty() || (*from_database)[0] != '/') return std::nullopt;
    return fs::path(*from_database);
}

result<user_folders> find_user_folders(const user_environment& env) {
    const auto data = base_folder(env, "XDG_DATA_HOME", ".local/share");
    const auto state = base_folder(env, "XDG_STATE_HOME", ".local/state");
    // With both variables set to absolute paths no home folder is needed; one alone is not enough
    // without it.
    if (!data || !state)
        return failure{"no home folder: HOME is not set and the password database has none for "
                       "this user"};
    return user_folders{*data / "gyre", *state / "gyre", *data / "gyre" / "gyre"};
}

std::optional<fs::path> cache_folder(const user_environment& env) {
    const auto cache = base_folder(env, "XDG_CACHE_HOME", ".cache");
    if (!cache) return std::nullopt;
    return *cache / "gyre";
}

result<void> make_private_folder(const fs::path& folder) {
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        // A folder that already exists keeps its permissions. EEXIST also comes back for a plain
        // file, which is why the finished path is checked with stat below.
        if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return failure{"cannot make " + at.string() + ": " + std::strerror(errno)};
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return failure{"cannot make " + folder.string() + ": " + std::strerror(errno)};
    if (!S_ISDIR(st.st_mode))
        return failure{"cannot make " + folder.string() + ": " + std::strerror(ENOTDIR)};
    return {};
}

std::optional<fs::path> pictures_in_user_dirs(const std::string& text, const fs::path& home) {
    std::optional<fs::path> found;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // With the '=' in the key, a longer name that starts the same does not match.
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (line.substr(0, key.size()) != key) continue;
        const auto value = unquote(line.substr(key.size()));
        // A malformed entry is skipped and leaves an earlier good one in force.
        if (!value) continue;
        // The last entry counts, as it would for the shell that reads the file.
        if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
            // What follows $HOME stays beneath it, however many slashes lead it.
            const std::size_t rest = value->find_first_not_of('/', 5);
            // Joining a path that starts with a slash would replace home altogether, so
            // "$HOME//Pictures" is joined as "Pictures". A bare "$HOME" gives the home folder
            // itself, which pictures_folder turns down.
            found = home / (rest == std::string::npos ? std::string() : value->substr(rest));
        } else if (!value->empty() && (*value)[0] == '/')
            found = fs::path(*value);
    }
    return found;
}

std::optional<fs::path> pictures_folder(const user_environment& env) {
    const auto home = home_folder(env);
    std::optional<fs::path> pictures = absolute_variable(env, "XDG_PICTURES_DIR");
    if (!pictures && home) {
        // Home is known here, so base_folder always has an answer and config can be dereferenced.
        const auto config = base_folder(env, "XDG_CONFIG_HOME", ".config");
        const auto text =
            read_bounded_file(*config / "user-dirs.dirs", largest_user_dirs, "user-dirs.dirs");
        if (text) pictures = pictures_in_user_dirs(*text, *home);
    }
    // The home folder is refused whether the variable or the file named it.
    if (!pictures || (home && same_folder(*pictures, *home))) return std::nullopt;
    return pictures;
}

} // namespace gyre
