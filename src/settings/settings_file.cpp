#include "settings/settings_file.h"
#include "core/atomic_file.h"
#include "core/result.h"
#include "core/warning.h"
#include "settings/settings_text.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gyre {

namespace {

// A settings file this large is not ours to rewrite: what it says is read, a line at a time,
// and never overwritten.
constexpr std::uintmax_t largest_file = 1 << 20;
// In such a file, a line longer than this says nothing the game reads, and past this many
// keys the rest are new ones no game wrote.
constexpr std::size_t longest_line = 4096;
constexpr std::size_t most_keys = 4096;

struct file_stamp {
    bool exists = false;
    bool usable = false;
    bool oversized = false; // a regular file larger than largest_file
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const file_stamp& o) const {
        return exists == o.exists && usable == o.usable && dev == o.dev && ino == o.ino &&
               size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

file_stamp stamp_of(const std::filesystem::path& p) {
    file_stamp s;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return s;
    s.exists = true;
    s.oversized = S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > largest_file;
    s.usable = S_ISREG(st.st_mode) && !s.oversized;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

bool load_text(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not the bad bit on in, so it loads as an empty text.
    // out changes only on success.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

// The keys of a settings file too large to hold whole, a line at a time: the last value of
// each key in each section, as a reading of the whole file would give, written out as a small
// file of its own. Overlong lines are passed over, and so are keys past the first most_keys.
bool digest_large(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    struct entry {
        std::string section, key, value;
    };
    std::vector<entry> entries;
    std::map<std::pair<std::string, std::string>, std::size_t> known; // where each key stands
    const auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    const auto trim = [](std::string_view t) {
        const auto first = t.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return t.substr(first, t.find_last_not_of(" \t") - first + 1);
    };
    std::string section;
    const auto take = [&](std::string_view l) {
        l = trim(l);
        if (l.empty() || l[0] == ';' || l[0] == '#') return;
        if (l[0] == '[') {
            if (const auto close = l.find(']'); close != std::string_view::npos)
                section = std::string(trim(l.substr(1, close - 1)));
            return;
        }
        const auto equals = l.find('=');
        if (equals == std::string_view::npos) return;
        const std::string key(trim(l.substr(0, equals)));
        if (key.empty() || key.find_first_of("[]") != std::string::npos) return;
        const std::string value(trim(l.substr(equals + 1)));
        const auto [at, added] = known.try_emplace({lower(section), lower(key)}, entries.size());
        if (!added) {
            entries[at->second].value = value;
        } else if (entries.size() < most_keys) {
            entries.push_back({section, key, value});
        } else {
            known.erase(at);
        }
    };
    std::string line;
    bool overlong = false, first = true;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        std::string_view part(chunk, static_cast<std::size_t>(in.gcount()));
        if (first && part.substr(0, 3) == "\xef\xbb\xbf") part.remove_prefix(3);
        first = false;
        for (const char c : part) {
            if (c == '\n' || c == '\r') {
                if (!overlong) take(line);
                line.clear();
                overlong = false;
            } else if (line.size() < longest_line) {
                line += c;
            } else {
                overlong = true;
            }
        }
    }
    if (in.bad()) return false;
    if (!overlong) take(line);
    // Keys before any section first, as in the file; then each section with its keys.
    std::stable_sort(entries.begin(), entries.end(), [&](const entry& a, const entry& b) {
        return a.section.empty() && !b.section.empty();
    });
    out.clear();
    std::string written_section;
    bool any_section = false;
    for (const entry& e : entries) {
        if (!e.section.empty() && (!any_section || lower(e.section) != lower(written_section))) {
            out += "[" + e.section + "]\n";
            written_section = e.section;
            any_section = true;
        }
        out += e.key + "=" + e.value + "\n";
    }
    return true;
}

} // namespace

struct settings_file::state {
    file_stamp stamp;
    bool loaded = false;
    bool tidied = false;
    settings_text ini;
};

settings_file::settings_file(std::filesystem::path folder)
    : path_(std::move(folder) / settings_file_name), state_(std::make_unique<state>()) {}

// Defined here because the unique_ptr needs the full state type to delete it.
settings_file::~settings_file() = default;

// Whole numbers come out plain, 75 as "75"; others get 17 significant digits, enough for
// parse_number to give back the same double, so 0.1 becomes "0.10000000000000001".
std::string number_text(double v) {
    char buf[64];
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::optional<double> parse_number(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Needed for blank text: strtod converts nothing and returns 0 with end at the text's end,
    // which would pass the test below as a real 0.
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
    // Wholly a number: up to the text's own end, not only to a NUL byte inside it.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<plain_decimal> parse_plain_decimal(std::string_view text) {
    plain_decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Digits before the point, and after it if there is one.
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    d.whole = std::string(whole.substr(std::min(whole.find_first_not_of('0'), whole.size())));
    d.fraction = std::string(fraction.substr(0, fraction.find_last_not_of('0') + 1));
    // A plain decimal is always a finite number strtod reads whole; a huge one is out of any
    // range the options take, and reads as infinity here.
    const std::string all = std::string(d.negative ? "-" : "") + std::string(whole) +
                            (fraction.empty() ? "" : "." + std::string(fraction));
    d.value = std::strtod(all.c_str(), nullptr);
    return d;
}

std::string settings_place(storage_port& storage, std::string_view section, std::string_view key) {
    std::string file = storage.place_of(section, key);
    if (file.empty()) file = settings_file_name;
    return file + ": [" + std::string(section) + "] " + std::string(key);
}

std::string shown_value(std::string_view value) {
    constexpr std::size_t longest = 60;
    if (value.size() <= longest) return "\"" + std::string(value) + "\"";
    // Cut at a character's start, never inside one.
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(value.substr(0, cut)) + "...\" (" + std::to_string(value.size()) +
           " bytes)";
}

std::string settings_file::place_of(std::string_view section, std::string_view key) {
    refresh();
    // A file too large to hold is read from a digest of its keys, whose lines are not its own.
    if (state_->stamp.oversized) return path_.string();
    const auto line = state_->ini.line_of(section, key);
    return path_.string() + (line ? " line " + std::to_string(*line) : "");
}

// Reloads the file only when it changed on disk since the last look: the record
// is read in every step of the title screen, and another copy of the game may
// write it meanwhile.
bool settings_file::refresh() {
    if (!state_->tidied) {
        state_->tidied = true;
        remove_leftovers(path_);
        if (const auto target = link_target(path_); target && *target != path_)
            remove_leftovers(*target);
    }
    const file_stamp now = stamp_of(path_);
    if (state_->loaded && now == state_->stamp) return now.usable || !now.exists;
    state_->stamp = now;
    state_->loaded = true;
    state_->ini = settings_text();
    if (!now.exists) return true;
    if (now.oversized) {
        // Read, so its record stands, but never rewritten.
        std::string digest;
        if (digest_large(path_, digest)) state_->ini = settings_text(std::move(digest));
        return false;
    }
    if (!now.usable) return false;
    std::string text;
    if (!load_text(path_, text)) {
        state_->stamp.usable = false;
        return false;
    }
    state_->ini = settings_text(std::move(text));
    return true;
}

std::optional<double> settings_file::read(std::string_view section, std::string_view key) {
    const auto text = read_text(section, key);
    if (!text) return std::nullopt;
    return parse_number(*text);
}

std::optional<std::string> settings_file::read_text(std::string_view section,
                                                    std::string_view key) {
    // The result can be ignored: when refresh fails the text is empty, and the caller gets nothing
    // for the key.
    refresh();
    const auto v = state_->ini.value(section, key);
    if (!v) return std::nullopt;
    return v;
}

bool settings_file::write(std::string_view section, std::string_view key, double value) {
    return write_text(section, key, number_text(value));
}

bool settings_file::write_text(std::string_view section, std::string_view key,
                               std::string_view value) {
    if (!refresh()) {
        if (state_->stamp.oversized) {
            // Larger than any file the game writes: left as it is, and what is set here
            // reads back for the rest of the session.
            warn_once("it is larger than 1 MiB, which no settings file of the game is");
            state_->ini.set(section, key, value);
            return false;
        }
        // Whatever stands there is not a settings file we can read: leave it alone.
        warn_once("it exists but cannot be read as a settings file");
        return false;
    }
    state_->ini.set(section, key, value);
    const auto written = atomic_write(path_, state_->ini.text());
    if (written) {
        state_->stamp = stamp_of(path_);
        return true;
    }
    // Forget the unsaved change so the next read shows what the file really holds.
    state_->loaded = false;
    warn_once(written.error());
    return false;
}

void settings_file::warn_once(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    warn("cannot save settings to " + path_.string() + ": " + why +
         "; playing on with the record and settings kept in memory");
}

memory_settings::memory_settings(std::string why_not_saved)
    : memory_settings(why_not_saved.empty()
                          ? nullptr
                          : std::make_shared<no_folder_notice>(std::move(why_not_saved), "settings",
                                                               std::cerr)) {}

memory_settings::memory_settings(std::shared_ptr<no_folder_notice> notice)
    : notice_(std::move(notice)), text_(std::make_unique<settings_text>()) {}

memory_settings::~memory_settings() = default;

std::optional<double> memory_settings::read(std::string_view section, std::string_view key) {
    const auto v = read_text(section, key);
    if (!v) return std::nullopt;
    return parse_number(*v);
}

bool memory_settings::write(std::string_view section, std::string_view key, double value) {
    return write_text(section, key, number_text(value));
}

std::optional<std::string> memory_settings::read_text(std::string_view section,
                                                      std::string_view key) {
    return text_->value(section, key);
}

bool memory_settings::write_text(std::string_view section, std::string_view key,
                                 std::string_view value) {
    text_->set(section, key, value);
    if (notice_) notice_->say();
    return false;
}

std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            const std::string& why_none) {
    if (folder) return std::make_unique<settings_file>(*folder);
    return std::make_unique<memory_settings>(why_none);
}

// Takes a notice the caller can share with other parts, where the overload above makes one of its
// own. With a folder, the notice is not used.
std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            std::shared_ptr<no_folder_notice> notice) {
    if (folder) return std::make_unique<settings_file>(*folder);
    return std::make_unique<memory_settings>(std::move(notice));
}

} // namespace gyre
