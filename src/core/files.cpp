#include "core/files.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace gyre {

namespace {

// A size as people say it: "32 MiB", "64 KiB" or "1000 bytes".
std::string size_text(std::size_t bytes) {
    constexpr std::size_t kib = 1024, mib = kib * 1024;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// What stands at a path, when it is not something to read as a file.
std::string not_a_file(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return {};
}

} // namespace

result<std::string> read_bounded_file(const std::filesystem::path& file, std::size_t largest,
                                      const std::string& what) {
    // Looked at before it is opened: opening some devices already does something.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return failure{"cannot read " + what + ": " + std::strerror(errno)};
    if (auto why = not_a_file(st.st_mode); !why.empty()) return failure{what + " " + why};
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > largest)
        return failure{what + " is larger than " + size_text(largest)};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure{"cannot read " + what + ": " + std::strerror(errno)};
    // And again once open, in case something else was put in its place meanwhile.
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failure{"cannot read " + what + ": " + std::strerror(e)};
    }
    if (auto why = not_a_file(st.st_mode); !why.empty()) {
        ::close(fd);
        return failure{what + " " + why};
    }
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return failure{"cannot read " + what + ": " + std::strerror(e)};
        }
        if (n == 0) break;
        // A pipe tells its size only by running on: stop one chunk past the limit.
        if (text.size() + static_cast<std::size_t>(n) > largest) {
            ::close(fd);
            return failure{what + " is larger than " + size_text(largest)};
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

output_file::output_file(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

output_file::output_file(output_file&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

output_file::~output_file() {
    discard();
}

result<output_file> output_file::open(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failure{"cannot write " + file.string() + ": " + std::strerror(errno)};
    return output_file(file, fd);
}

bool output_file::write(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

result<void> output_file::finish() {
    if (fd_ < 0) return failure{"cannot write " + path_.string() + ": it was already closed"};
    if (error_ == 0) {
        // A full disk may only say so when the file is closed.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) == 0) return {};
        error_ = errno;
        // The descriptor is gone; the partial file is removed by name.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path_.c_str());
        return failure{"cannot write " + path_.string() + ": " + std::strerror(error_)};
    }
    const int e = error_;
    discard();
    return failure{"cannot write " + path_.string() + ": " + std::strerror(e)};
}

void output_file::discard() {
    if (fd_ < 0) return;
    struct stat ours {};
    if (::fstat(fd_, &ours) == 0 && S_ISREG(ours.st_mode)) {
        // Removed only when the name still leads to the file written; through a symbolic link
        // the file is emptied instead, so the link keeps its target.
        struct stat named {};
        if (::lstat(path_.c_str(), &named) == 0 && named.st_dev == ours.st_dev &&
            named.st_ino == ours.st_ino)
            ::unlink(path_.c_str());
        else if (::ftruncate(fd_, 0) != 0) {
            // Nothing more can be done for it; the failure itself has been reported.
        }
    }
    ::close(fd_);
    fd_ = -1;
}

output_file_buffer::output_file_buffer(output_file& file) : file_(file) {}

bool output_file_buffer::drain() {
    const bool written = file_.write(buffer_);
    buffer_.clear();
    return written;
}

result<void> output_file_buffer::finish() {
    drain();
    return file_.finish();
}

output_file_buffer::int_type output_file_buffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
    buffer_ += traits_type::to_char_type(ch);
    if (buffer_.size() >= (1 << 16) && !drain()) return traits_type::eof();
    return ch;
}

int output_file_buffer::sync() {
    return drain() ? 0 : -1;
}

std::streamsize output_file_buffer::xsputn(const char* s, std::streamsize n) {
    buffer_.append(s, static_cast<std::size_t>(n));
    if (buffer_.size() >= (1 << 16) && !drain()) return 0;
    return n;
}

} // namespace gyre
