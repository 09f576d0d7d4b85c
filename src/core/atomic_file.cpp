#include "core/atomic_file.h"
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {

namespace {

// The temporary file of a save by the process `pid`, beside the file it replaces.
std::filesystem::path temporary_for(const std::filesystem::path& target, long pid) {
    return target.string() + ".tmp." + std::to_string(pid);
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

// Why what stands at a path is no file to write, or nothing when it is one.
std::string not_writable(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISBLK(mode)) return "is a disk device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return {};
}

} // namespace

result<output_way> output_way_of(const std::filesystem::path& file) {
    struct stat st {};
    // Through any link: /dev/stdout is one, to whatever the output is.
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return output_way::replaced; // nothing there, or a dangling link
        return failure{std::strerror(errno)};
    }
    if (S_ISREG(st.st_mode)) return output_way::replaced;
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return output_way::streamed;
    return failure{not_writable(st.st_mode)};
}

int write_all(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

result<int> create_temporary(const std::filesystem::path& tmp, unsigned mode) {
    // Taking a link away never touches what it points to.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return failure{std::strerror(errno)};
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) return failure{std::strerror(errno)};
    return fd;
}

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

result<void> atomic_write(const std::filesystem::path& file, const std::string& data) {
    const auto target = link_target(file);
    if (!target) return failure{target.error()};
    const std::filesystem::path tmp = temporary_for(*target, ::getpid());
    // The new file keeps the old one's permissions: a player who made it private keeps it so.
    // A first file takes the usual ones, under the player's umask.
    struct stat old {};
    const bool replaces = ::stat(target->c_str(), &old) == 0;
    // A device or a pipe renamed over would be gone, a folder cannot be.
    if (replaces && !S_ISREG(old.st_mode))
        return failure{S_ISDIR(old.st_mode) || S_ISBLK(old.st_mode) || S_ISSOCK(old.st_mode)
                           ? not_writable(old.st_mode)
                           : "is a device or a pipe, not a file"};
    const auto made = create_temporary(tmp, 0644);
    if (!made) return failure{made.error()};
    const int fd = *made;
    const auto fail = [&](int error) -> result<void> {
        const std::string why = std::strerror(error);
        ::close(fd);
        ::unlink(tmp.c_str());
        return failure{why};
    };
    if (const int error = write_all(fd, data); error != 0) return fail(error);
    if ((replaces && ::fchmod(fd, old.st_mode & 07777) != 0) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return failure{why};
    }
    if (::rename(tmp.c_str(), target->c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return failure{why};
    }
    // Make the rename itself durable.
    const std::filesystem::path dir = target->has_parent_path() ? target->parent_path() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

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

} // namespace gyre
