#include "boards/web_root.h"
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gyre::boards {

namespace fs = std::filesystem;

web_file::web_file(int fd, std::uint64_t size, std::string type, std::string etag)
    : fd_(fd), size_(size), type_(std::move(type)), etag_(std::move(etag)) {}

web_file::~web_file() {
    ::close(fd_);
}

std::size_t web_file::read(std::uint64_t offset, char* out, std::size_t length) const {
    for (;;) {
        const ssize_t n = ::pread(fd_, out, length, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

std::optional<std::string> web_file::read_all() const {
    std::string out(size_, '\0');
    std::uint64_t done = 0;
    while (done < size_) {
        const std::size_t n = read(done, out.data() + done, out.size() - done);
        if (n == 0) return std::nullopt;
        done += n;
    }
    return out;
}

std::string web_content_type(const fs::path& file) {
    struct type {
        const char* extension;
        const char* name;
    };
    static constexpr std::array types{
        type{".html", "text/html; charset=utf-8"},
        type{".js", "text/javascript; charset=utf-8"},
        type{".mjs", "text/javascript; charset=utf-8"},
        type{".wasm", "application/wasm"},
        type{".data", "application/octet-stream"},
        type{".json", "application/json"},
        type{".css", "text/css; charset=utf-8"},
        type{".txt", "text/plain; charset=utf-8"},
        type{".png", "image/png"},
        type{".svg", "image/svg+xml"},
        type{".ico", "image/x-icon"},
        type{".ttf", "font/ttf"},
        type{".woff2", "font/woff2"},
    };
    const std::string extension = file.extension().string();
    for (const type& t : types)
        if (extension == t.extension) return t.name;
    return "application/octet-stream";
}

namespace {

// Whether `p` is the folder or beneath it; both are real paths.
bool inside(const fs::path& p, const fs::path& folder) {
    const std::string& a = p.native();
    const std::string& f = folder.native();
    return a == f || (a.size() > f.size() && a.compare(0, f.size(), f) == 0 &&
                      (f.back() == '/' || a[f.size()] == '/'));
}

// The file at `p` if its real path is inside `folder` and it is a regular file.
std::shared_ptr<web_file> open_inside(const fs::path& p, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(p, ec);
    if (ec || !inside(real, folder)) return nullptr;
    // The real path has no link in it; a link put in its place since is not followed.
    const int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The size and the time of the last change, to the nanosecond: the file as it is now.
    char tag[80];
    std::snprintf(tag, sizeof tag, "W/\"%llx-%llx.%lx\"",
                  static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(st.st_mtim.tv_sec),
                  static_cast<unsigned long>(st.st_mtim.tv_nsec));
    return std::make_shared<web_file>(fd, static_cast<std::uint64_t>(st.st_size),
                                      web_content_type(real), tag);
}

} // namespace

web_root::web_root(const fs::path& dir) {
    std::error_code ec;
    folder_ = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(folder_))
        throw std::runtime_error("--web-root " + dir.string() + " is not a folder");
    if (!open_inside(folder_ / "index.html", folder_))
        throw std::runtime_error("--web-root " + dir.string() +
                                 " holds no index.html: give it the folder `make web` writes, "
                                 "build/web");
}

web_lookup web_root::find(std::string_view relative) const {
    // Each name of the path on its own: none empty but a closing one, none beginning with a
    // dot (so no "..", no ".", and no hidden file), no NUL.
    std::vector<std::string_view> names;
    bool folder_asked = relative.empty();
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const std::string_view name = relative.substr(0, slash);
        if (name.empty() || name.front() == '.' || name.find('\0') != std::string_view::npos)
            return {};
        names.push_back(name);
        if (slash == std::string_view::npos) break;
        relative.remove_prefix(slash + 1);
        folder_asked = relative.empty();
    }
    fs::path p = folder_;
    for (std::string_view name : names) p /= std::string(name);

    std::error_code ec;
    const fs::path real = fs::canonical(p, ec);
    if (ec || !inside(real, folder_)) return {};
    if (fs::is_directory(real, ec)) {
        // A folder is its index.html, never a listing; asked for without its slash, the
        // client is sent to it with one, so that what the page names beside it is found.
        auto index = open_inside(real / "index.html", folder_);
        if (!index) return {};
        if (folder_asked) return {std::move(index), {}};
        std::string to;
        for (std::string_view name : names) to.append(name).push_back('/');
        return {nullptr, to};
    }
    if (folder_asked) return {};
    return {open_inside(real, folder_), {}};
}

} // namespace gyre::boards
