#include "settings/settings_file.h"
// Settings are plain UTF-8 text; no wide-character conversion is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // this file holds the library's code for the whole program
#include <SimpleIni.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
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

// Writes data beside the target, flushes it to disk and renames it over the target,
// so a crash at any moment leaves the old file or the new one, never a broken one.
bool atomic_write(const std::filesystem::path& target, const std::string& data, std::string& why) {
    const std::filesystem::path tmp = target.string() + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

struct settings_file::state {
    file_stamp stamp;
    bool loaded = false;
    CSimpleIniA ini{true, false, true};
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
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reloads the file only when it changed on disk since the last look: the record
// is read in every step of the title screen, and another copy of the game may
// write it meanwhile.
bool settings_file::refresh() {
    const file_stamp now = stamp_of(path_);
    if (state_->loaded && now == state_->stamp) return now.usable || !now.exists;
    state_->stamp = now;
    state_->loaded = true;
    state_->ini.Reset();
    if (!now.exists) return true;
    if (!now.usable) return false;
    std::string text;
    if (!load_text(path_, text)) {
        state_->stamp.usable = false;
        return false;
    }
    if (state_->ini.LoadData(text) < 0) state_->ini.Reset();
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
    const std::string s(section), k(key);
    const char* v = state_->ini.GetValue(s.c_str(), k.c_str(), nullptr);
    if (!v) return std::nullopt;
    return std::string(v);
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
    const std::string s(section), k(key), v(value);
    state_->ini.SetValue(s.c_str(), k.c_str(), v.c_str());
    std::string data;
    std::string why;
    if (state_->ini.Save(data) < 0) why = "cannot format the settings";
    if (why.empty() && atomic_write(path_, data, why)) {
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

} // namespace gyre
