#pragma once
// Files the game reads from outside and files it writes: reads refuse folders, devices and
// anything larger than its use allows; a write either completes, or fails with the reason and
// leaves no partial file behind.
#include "core/result.h"
#include <cstddef>
#include <filesystem>
#include <streambuf>
#include <string>
#include <string_view>

namespace gyre {

/// The whole of a regular file or a pipe of at most `largest` bytes; fails on a folder, a
/// device, anything larger, or an error while reading. `what` names the file in the reason,
/// for example "the input script x.txt".
result<std::string> read_bounded_file(const std::filesystem::path& file, std::size_t largest,
                                      const std::string& what);

/// A file being written. Nothing counts as written until finish() succeeds: a file that is
/// dropped unfinished, or whose write failed, is removed again (a device such as /dev/full is
/// never removed, only written to).
class output_file {
  public:
    /// Creates or truncates `file`; fails with "cannot write <file>: <reason>".
    static result<output_file> open(const std::filesystem::path& file);
    output_file(output_file&& other) noexcept;
    output_file& operator=(output_file&&) = delete;
    output_file(const output_file&) = delete;
    /// Removes the file unless it was finished.
    ~output_file();

    /// Appends bytes; false once any write has failed (the reason waits for finish()).
    bool write(std::string_view bytes);
    /// Closes the file, checking that every byte reached it; on failure removes it.
    result<void> finish();
    /// The file's path.
    const std::filesystem::path& path() const { return path_; }

  private:
    output_file(std::filesystem::path path, int fd);
    void discard();

    std::filesystem::path path_;
    int fd_ = -1;
    int error_ = 0; // errno of the first failed write
};

/// A stream buffer over an output_file, for writers that speak std::ostream; a failed write
/// puts the stream into its bad state.
class output_file_buffer final : public std::streambuf {
  public:
    /// Writes into `file`, which must outlive the buffer.
    explicit output_file_buffer(output_file& file);
    /// Passes what is buffered to the file and then finishes it.
    result<void> finish();

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

  private:
    bool drain();

    output_file& file_;
    std::string buffer_;
};

} // namespace gyre
