#pragma once
// The game's web build served from a folder beneath /play: a request's path is looked up in
// that folder and nowhere else, however it is spelt and whatever links the folder holds; a
// folder is served by its index.html and never listed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace gyre::boards {

/// A file of the web build, open for reading.
class web_file {
  public:
    /// Takes an open descriptor of a regular file at `path` and what is known of it.
    web_file(int fd, std::filesystem::path path, std::uint64_t size, std::string type,
             std::string etag);
    ~web_file();
    web_file(const web_file&) = delete;
    web_file& operator=(const web_file&) = delete;

    /// Its real path.
    const std::filesystem::path& path() const { return path_; }
    /// Its size in bytes.
    std::uint64_t size() const { return size_; }
    /// Its content type.
    const std::string& type() const { return type_; }
    /// A tag that changes whenever the file does, quoted as the ETag header has it.
    const std::string& etag() const { return etag_; }
    /// Reads up to `length` bytes from `offset` into `out`; how many, 0 at its end or on a
    /// failure.
    std::size_t read(std::uint64_t offset, char* out, std::size_t length) const;
    /// The whole file, for a small one.
    std::optional<std::string> read_all() const;

  private:
    int fd_;
    std::filesystem::path path_;
    std::uint64_t size_;
    std::string type_;
    std::string etag_;
};

/// What a request beneath /play finds.
struct web_lookup {
    std::shared_ptr<web_file> file; ///< the file to send, when there is one
    std::string redirect;           ///< or the path beneath /play/ to send the client to
};

/// The folder of the web build.
class web_root {
  public:
    /// Serves `dir`; throws with the reason when it is not a folder holding index.html.
    explicit web_root(const std::filesystem::path& dir);

    /// The folder, as its real path.
    const std::filesystem::path& folder() const { return folder_; }
    /// What `relative` (a request's decoded path after /play/) finds: a file, a redirect for
    /// a folder asked for without its closing slash, or nothing (the caller answers 404).
    web_lookup find(std::string_view relative) const;
    /// The file compressed with gzip, made once for each version of it and kept; nothing
    /// when it cannot be read.
    std::shared_ptr<const std::string> gzipped(const web_file& file) const;

  private:
    std::filesystem::path folder_;
    // The files compressed so far, each with the tag of the version compressed.
    mutable std::mutex compressed_mutex_;
    mutable std::map<std::string, std::pair<std::string, std::shared_ptr<const std::string>>>
        compressed_;
};

/// The content type of a file of the web build, by its name.
std::string web_content_type(const std::filesystem::path& file);

} // namespace gyre::boards
