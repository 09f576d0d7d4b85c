#pragma once
// Sounds to WAV files: exports and streamed mixes.
#include "core/result.h"
#include "core/sounds.h"
#include "sound/synth.h"
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace gyre {

/// The bytes of a 16-bit mono PCM WAV file of `s`, samples clamped to [-1, 1].
std::vector<std::uint8_t> encode_wav(const sound_buffer& s);

/// Writes a sound as 16-bit mono WAV.
result<void> write_wav(const std::filesystem::path& file, const sound_buffer& s);

/// A 16-bit mono WAV file written as it goes, so a long mix never sits whole in memory. A
/// regular file (or none yet) is written under a temporary name beside it, made afresh, and
/// takes the file's name only once it is complete: a failed or abandoned write leaves nothing
/// behind. A pipe or a character device is written straight into and stays what it is; a
/// folder or a disk is refused.
class wav_stream {
  public:
    /// Nothing open yet.
    wav_stream() = default;
    /// Removes the temporary file of a write that was never finished.
    ~wav_stream();
    wav_stream(const wav_stream&) = delete;
    wav_stream& operator=(const wav_stream&) = delete;
    /// Starts `file` at `sample_rate`; fails with "cannot write FILE: <reason>".
    result<void> open(const std::filesystem::path& file, int sample_rate);
    /// Appends samples, clamped to [-1, 1]; fails from the first write that fails on.
    result<void> write(std::span<const float> samples);
    /// Completes the header, closes and renames the file into place.
    result<void> finish();
    /// Samples written so far.
    std::uint64_t frames() const { return frames_; }

  private:
    failure fail(const std::string& why);
    failure cannot_write() const;
    std::filesystem::path file_, temporary_;
    std::FILE* out_ = nullptr;
    int sample_rate_ = 0;
    std::uint64_t frames_ = 0;
    std::vector<std::uint8_t> bytes_;
    bool failed_ = false;
};

/// Writes every sound as DIR/NAME.wav, creating DIR.
result<void> export_sounds(const std::filesystem::path& dir,
                           const std::vector<sound_buffer>& sounds);

} // namespace gyre
