#pragma once
// Hot reload of a pack being practised: its file looked at about twice a second on a thread of
// its own; a saved change is read, and the practised attack proven again, off the frame path.
// The game takes the new version to restart the practice with, or the errors to show while
// the last good version plays on.
#include "attacks/pack.h"
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gyre {

/// What a change of the file gave.
struct pack_reload {
    std::shared_ptr<const pack> read; ///< the new version, when it reads and passes
    std::vector<std::string> errors;  ///< else its first errors, one a line
};

/// How many of a file's errors a reload reports.
inline constexpr std::size_t reload_errors_shown = 6;

/// Reads a changed pack and proves the practised attack alone: the new version, or why not.
pack_reload reload_pack(const std::filesystem::path& file, const std::string& attack);

/// What a pack file looked like when last read: its time, size and content hash.
struct pack_stamp {
    std::filesystem::file_time_type time{}; ///< its last write
    std::uintmax_t size = 0;                ///< its size in bytes
    std::string hash;                       ///< its content hash
};

/// A pack file watched while one of its attacks is practised.
class pack_watch {
  public:
    /// Watches `file` for the practice of `attack`, looking every `every`: from the version
    /// of content hash `playing` when given (a file saved since differs at the first look),
    /// else from the file as it is now.
    pack_watch(std::filesystem::path file, std::string attack,
               std::optional<std::string> playing = std::nullopt,
               std::chrono::milliseconds every = std::chrono::milliseconds(500));
    /// Stops looking and waits for the thread.
    ~pack_watch();
    pack_watch(const pack_watch&) = delete;
    pack_watch& operator=(const pack_watch&) = delete;

    /// What the latest change gave, once, if the file changed since the last call.
    std::optional<pack_reload> take();
    /// The file watched.
    const std::filesystem::path& file() const { return file_; }

  private:
    std::optional<pack_stamp> look() const;
    void run();

    std::filesystem::path file_;
    std::string attack_;
    std::chrono::milliseconds every_;
    std::optional<pack_stamp> seen_;
    bool differs_ = false; // the file is not the version playing: read it at the first look
    std::mutex mutex_;     // guards stop_ and result_
    std::condition_variable wake_;
    bool stop_ = false;
    std::optional<pack_reload> result_;
    std::thread thread_; // last: started once every field above is ready
};

} // namespace gyre
