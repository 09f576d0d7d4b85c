/*
 * Replaces files whole and reads private ones back under checks. Both writers share one routine
 * that fills a temporary, flushes it and renames it over the target; they differ only in the mode
 * and in whether the umask may narrow it. The reader opens first and then judges the open
 * descriptor, so its checks and the bytes it returns concern the same file.
 */
#include "net/private_file.h"
#include "core/atomic_file.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre::net {

namespace {

std::string because(const std::filesystem::path& file, const std::string& why) {
    return "cannot write " + file.string() + ": " + why;
}

// `exact`: the mode is set as it is, whatever the umask; else the umask narrows it.
result<void> replace_file(const std::filesystem::path& file, const std::string& data, unsigned mode,
                          bool exact) {
    // The temporary sits in the target's own directory, since rename cannot cross filesystems.
    const std::filesystem::path tmp = file.string() + ".tmp." + std::to_string(::getpid());
    const auto made = create_temporary(tmp, mode);
    if (!made) return failure{because(file, made.error())};
    const int fd = *made;
    // Takes the error as an argument because close and unlink may overwrite errno.
    const auto fail = [&](int error) -> result<void> {
        ::close(fd);
        ::unlink(tmp.c_str());
        return failure{because(file, std::strerror(error))};
    };
    // The umask may only narrow it; a private file is exactly the owner's.
    if (exact && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(errno);
    if (const int error = write_all(fd, data); error != 0) return fail(error);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail(errno);
    // A failed close does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return failure{because(file, std::strerror(error))};
    }
    // A link at the name is replaced by the file: rename never follows it.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return failure{because(file, std::strerror(error))};
    }
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    // Flushes the directory entry that the rename changed; the file is already replaced, so a
    // failure here is not reported.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

} // namespace

result<void> write_private_file(const std::filesystem::path& file, const std::string& data) {
    return replace_file(file, data, 0600, true);
}

result<void> write_whole_file(const std::filesystem::path& file, const std::string& data) {
    return replace_file(file, data, 0644, false);
}

result<std::optional<std::string>> read_private_file(const std::filesystem::path& file,
                                                     std::size_t largest, bool& widened) {
    widened = false;
    const auto cannot = [&](const std::string& why) {
        return failure{"cannot read " + file.string() + ": " + why};
    };
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the regular-file
    // check could turn it down.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        if (errno == ELOOP) return cannot("it is a symbolic link, which a private file never is");
        return cannot(std::strerror(errno));
    }
    struct closer {
        int fd;
        ~closer() { ::close(fd); }
    } closing{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return cannot(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return cannot("it is not a regular file");
    if (st.st_uid != ::getuid()) return cannot("it belongs to another user");
    if (static_cast<std::size_t>(st.st_size) > largest)
        return cannot("it is larger than " + std::to_string(largest) + " bytes");
    // Any group or other bit counts: 0644 & 077 is 044, so the mode becomes 0644 & 0700, which is
    // 0600.
    if ((st.st_mode & 077) != 0) {
        if (::fchmod(fd, st.st_mode & 0700) != 0) return cannot(std::strerror(errno));
        widened = true;
    }
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return cannot(std::strerror(errno));
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // The file may have grown since fstat, so the limit is checked again after each chunk.
        if (out.size() > largest)
            return cannot("it is larger than " + std::to_string(largest) + " bytes");
    }
    return std::optional<std::string>(std::move(out));
}

} // namespace gyre::net
