// WAV files of the game's sounds: our own small writer and the offline mix.
#include "sound/wav.h"
#include "core/atomic_file.h"
#include "core/files.h"
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace gyre {

namespace {

constexpr std::size_t header_bytes = 44;
// A WAV file counts its bytes in 32 bits.
constexpr std::uint64_t most_wav_frames = (0xffffffffull - header_bytes) / 2;

void put_u32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put_u16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

// The RIFF header of a 16-bit mono PCM file; WAV is little-endian whatever the machine.
std::array<std::uint8_t, header_bytes> wav_header(std::size_t frames, int sample_rate) {
    std::array<std::uint8_t, header_bytes> h{};
    const auto data = static_cast<std::uint32_t>(frames * 2);
    std::memcpy(h.data(), "RIFF", 4);
    put_u32(h.data() + 4, 36 + data);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put_u32(h.data() + 16, 16);
    put_u16(h.data() + 20, 1); // PCM
    put_u16(h.data() + 22, 1); // mono
    put_u32(h.data() + 24, static_cast<std::uint32_t>(sample_rate));
    put_u32(h.data() + 28, static_cast<std::uint32_t>(sample_rate) * 2);
    put_u16(h.data() + 32, 2);
    put_u16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    put_u32(h.data() + 40, data);
    return h;
}

// Appends samples as 16-bit little-endian, clamped so an overfull mix saturates, never wraps.
// The scale is 32768, the one SDL reads with, so a sound survives a round trip unchanged.
void append_pcm16(std::vector<std::uint8_t>& out, std::span<const float> samples) {
    for (float x : samples) {
        const long scaled = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32768.0);
        const auto v = static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
        const auto u = static_cast<std::uint16_t>(v);
        out.push_back(static_cast<std::uint8_t>(u));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
}

} // namespace

std::vector<std::uint8_t> encode_wav(const sound_buffer& s) {
    const auto header = wav_header(s.samples.size(), s.sample_rate);
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(header_bytes + 2 * s.samples.size());
    append_pcm16(bytes, s.samples);
    return bytes;
}

result<void> write_wav(const std::filesystem::path& file, const sound_buffer& s) {
    auto out = output_file::open(file);
    if (!out) return failure{out.error()};
    const auto header = wav_header(s.samples.size(), s.sample_rate);
    out->write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
    // In slices, so a long offline mix never needs a second copy of itself in memory.
    constexpr std::size_t slice = 1 << 16;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at < s.samples.size(); at += slice) {
        bytes.clear();
        const std::size_t count = std::min(slice, s.samples.size() - at);
        append_pcm16(bytes, std::span<const float>(s.samples).subspan(at, count));
        if (!out->write(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            break; // finish() says why
    }
    return out->finish();
}

wav_stream::~wav_stream() {
    if (!out_) return;
    std::fclose(out_);
    if (temporary_.empty()) return; // a pipe or a device keeps what it was given
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
}

failure wav_stream::cannot_write() const {
    return failure{"cannot write " + file_.string()};
}

failure wav_stream::fail(const std::string& why) {
    failed_ = true;
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
    return failure{"cannot write " + file_.string() + ": " + why};
}

result<void> wav_stream::open(const std::filesystem::path& file, int sample_rate) {
    file_ = file;
    temporary_.clear();
    sample_rate_ = sample_rate;
    failed_ = true;
    const auto way = output_way_of(file);
    if (!way) return failure{"cannot write " + file.string() + ": " + way.error()};
    int fd = -1;
    if (*way == output_way::replaced) {
        // Beside it, made afresh: never through a link someone left under the temporary name.
        std::filesystem::path part = file;
        part += ".part";
        const auto made = create_temporary(part, 0666);
        if (!made) return failure{"cannot write " + file.string() + ": " + made.error()};
        fd = *made;
        temporary_ = std::move(part);
    } else {
        // A pipe or a device is written into as it is, and stays what it is.
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return failure{"cannot write " + file.string() + ": " + std::strerror(errno)};
    }
    out_ = ::fdopen(fd, "wb");
    if (!out_) {
        const int e = errno;
        ::close(fd);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        return failure{"cannot write " + file.string() + ": " + std::strerror(e)};
    }
    failed_ = false;
    // The sizes are not known yet: the header says the longest a WAV file holds, for a pipe
    // that cannot be rewound, and is written again when the file is complete.
    const auto header = wav_header(static_cast<std::size_t>(most_wav_frames), sample_rate);
    if (std::fwrite(header.data(), 1, header.size(), out_) != header.size())
        return fail(std::strerror(errno));
    return {};
}

result<void> wav_stream::write(std::span<const float> samples) {
    if (failed_ || !out_) return cannot_write();
    if (frames_ + samples.size() > most_wav_frames) return fail("too long for a WAV file");
    bytes_.clear();
    append_pcm16(bytes_, samples);
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), out_) != bytes_.size())
        return fail(std::strerror(errno));
    frames_ += samples.size();
    return {};
}

result<void> wav_stream::finish() {
    if (failed_ || !out_) return cannot_write();
    const auto header = wav_header(static_cast<std::size_t>(frames_), sample_rate_);
    if (std::fflush(out_) != 0) return fail(std::strerror(errno));
    // A pipe or a terminal cannot go back to the header; a file, and /dev/null, can.
    const bool rewinds = std::fseek(out_, 0, SEEK_SET) == 0;
    if (!rewinds && !temporary_.empty()) return fail(std::strerror(errno));
    if (rewinds && (std::fwrite(header.data(), 1, header.size(), out_) != header.size() ||
                    std::fflush(out_) != 0))
        return fail(std::strerror(errno));
    const int closed = std::fclose(out_);
    out_ = nullptr;
    if (closed != 0) return fail(std::strerror(errno));
    if (temporary_.empty()) return {};
    std::error_code ec;
    std::filesystem::rename(temporary_, file_, ec);
    if (ec) return fail(ec.message());
    return {};
}

result<void> export_sounds(const std::filesystem::path& dir,
                           const std::vector<sound_buffer>& sounds) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return failure{"cannot create " + dir.string() + ": " + ec.message()};
    for (const auto& s : sounds)
        if (auto written = write_wav(dir / (s.name + ".wav"), s); !written) return written;
    return {};
}

} // namespace gyre
