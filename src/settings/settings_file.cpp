#include "settings/settings_file.h"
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

// The file a path leads to through any symbolic links, so a linked settings file is written
// where the link points and the link stays; a link that points nowhere yet is followed too.
result<std::filesystem::path> link_target(const std::filesystem::path& p) {
    std::filesystem::path at = p;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(at, ec)) return at;
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) return failure{ec.message()};
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return failure{std::strerror(ELOOP)};
}

// The temporary file of a save by the process `pid`, beside the file it replaces.
std::filesystem::path temporary_for(const std::filesystem::path& target, long pid) {
    return target.string() + ".tmp." + std::to_string(pid);
}

// Writes data beside the target, flushes it to disk and renames it over the target,
// so a crash at any moment leaves the old file or the new one, never a broken one.
bool atomic_write(const std::filesystem::path& file, const std::string& data, std::string& why) {
    const auto target = link_target(file);
    if (!target) {
        why = target.error();
        return false;
    }
    const std::filesystem::path tmp = temporary_for(*target, ::getpid());
    // The new file keeps the old one's permissions: a player who made it private keeps it so.
    // A first file takes the usual ones, under the player's umask.
    struct stat old {};
    const bool replaces = ::stat(target->c_str(), &old) == 0;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const auto fail = [&](int error) {
        why = std::strerror(error);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if ((replaces && ::fchmod(fd, old.st_mode & 07777) != 0) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), target->c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::filesystem::path dir = target->has_parent_path() ? target->parent_path() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The process id a leftover temporary file of `target` names, if `name` is one.
std::optional<long> writer_of(const std::string& name, const std::string& target) {
    const std::string prefix = target + ".tmp.";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        pid = pid * 10 + (name[i] - '0');
    }
    if (pid <= 0) return std::nullopt;
    return pid;
}

// Removes the temporary files that saves killed halfway left beside `target`: those whose
// writer is gone. One whose writer still runs is another copy of the game saving right now.
void remove_leftovers(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    const std::string name = target.filename().string();
    while (const dirent* e = ::readdir(listing)) {
        const auto pid = writer_of(e->d_name, name);
        if (!pid) continue;
        // This process writes no temporary file but while saving, so one of its number is
        // from an earlier process that had the same number.
        const bool gone =
            *pid == ::getpid() || (::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH);
        const std::filesystem::path leftover = dir / e->d_name;
        struct stat st {};
        if (gone && ::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(leftover.c_str());
    }
    ::closedir(listing);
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
    : why_not_saved_(std::move(why_not_saved)), text_(std::make_unique<settings_text>()) {}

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
    if (!warned_) {
        warned_ = true;
        std::cerr << "gyre: cannot save settings: " << why_not_saved_
                  << "; playing on with the record and settings kept in memory\n";
    }
    return false;
}

std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            const std::string& why_none) {
    if (folder) return std::make_unique<settings_file>(*folder);
    return std::make_unique<memory_settings>(why_none);
}

} // namespace gyre
