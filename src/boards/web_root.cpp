#include "boards/web_root.h"
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace gyre::boards {

namespace fs = std::filesystem;

web_file::web_file(int fd, fs::path path, std::uint64_t size, std::string type, std::string etag)
    : fd_(fd), path_(std::move(path)), size_(size), type_(std::move(type)), etag_(std::move(etag)) {
}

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
    return std::make_shared<web_file>(fd, real, static_cast<std::uint64_t>(st.st_size),
                                      web_content_type(real), tag);
}

// `bytes` in gzip's format, at zlib's best compression; nothing if zlib fails.
std::optional<std::string> gzip(const std::string& bytes) {
    z_stream z{};
    // 15 bits of window, and 16 more for gzip's header and trailer rather than zlib's.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) return std::nullopt;
    return out;
}

} // namespace

std::shared_ptr<const std::string> web_root::gzipped(const web_file& file) const {
    const std::string key = file.path().native();
    {
        std::lock_guard lock(compressed_mutex_);
        const auto it = compressed_.find(key);
        if (it != compressed_.end() && it->second.first == file.etag()) return it->second.second;
    }
    // Made outside the lock: a first request for one file never holds up another's. Two made
    // at once are the same bytes.
    const auto bytes = file.read_all();
    if (!bytes) return nullptr;
    auto packed = gzip(*bytes);
    if (!packed) return nullptr;
    auto kept = std::make_shared<const std::string>(std::move(*packed));
    std::lock_guard lock(compressed_mutex_);
    compressed_[key] = {file.etag(), kept};
    return kept;
}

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
