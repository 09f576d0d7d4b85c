#include "settings/settings_file.h"
#include "core/atomic_file.h"
#include "core/result.h"
#include "settings/settings_text.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {

namespace {

// A settings file this large is not ours: it reads as defaults and is never overwritten.
constexpr std::uintmax_t largest_file = 1 << 20;

struct file_stamp {
    bool exists = false;
    bool usable = false;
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
    s.usable = S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= largest_file;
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
    if (in.bad()) return false;
    out = ss.str();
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

settings_file::~settings_file() = default;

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
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
    // Wholly a number: up to the text's own end, not only to a NUL byte inside it.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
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
        // Whatever stands there is not a settings file we can read: leave it alone.
        warn_once("it exists but cannot be read as a settings file");
        return false;
    }
    state_->ini.set(section, key, value);
    std::string why;
    if (atomic_write(path_, state_->ini.text(), why)) {
        state_->stamp = stamp_of(path_);
        return true;
    }
    // Forget the unsaved change so the next read shows what the file really holds.
    state_->loaded = false;
    warn_once(why);
    return false;
}

void settings_file::warn_once(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    std::cerr << "gyre: cannot save settings to " << path_.string() << ": " << why
              << "; playing on with the record and settings kept in memory\n";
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

std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            std::shared_ptr<no_folder_notice> notice) {
    if (folder) return std::make_unique<settings_file>(*folder);
    return std::make_unique<memory_settings>(std::move(notice));
}

} // namespace gyre
