/*
 * Keeps a made music bed on disk as one file: a text header with the key and the layout, then
 * every layer's raw floats end to end. A stored copy is used only if its header and size match
 * exactly; otherwise the bed is made anew and stored. When storing fails, the caller still gets
 * the bed just made.
 */
#include "platform/bed_cache.h"
#include "core/files.h"
#include "settings/user_folders.h"
#include <bit>
#include <cstring>
#include <unistd.h>

namespace gyre {

namespace {

namespace fs = std::filesystem;

static_assert(std::endian::native == std::endian::little, "the samples are kept as they lie");

// The layer count and length are part of the header, so a changed layout refuses old files even
// under the same key.
std::string header(const std::string& key) {
    return "gyre music bed\n" + key + "\n" + std::to_string(bed_layer_count) + " " +
           std::to_string(bed_loop_frames) + "\n";
}

constexpr std::size_t layer_bytes = bed_loop_frames * sizeof(float);

} // namespace

std::string encode_bed(const music_bed& bed, const std::string& key) {
    std::string out = header(key);
    const std::size_t at = out.size();
    out.resize(at + bed_layer_count * layer_bytes);
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        // A layer of another length is kept at the loop's, as the mixer plays it.
        std::vector<float> layer = bed.layers[l];
        // Pads a short layer with zeros, which are silence; without this the copy below would read
        // past its end.
        layer.resize(bed_loop_frames);
        std::memcpy(out.data() + at + l * layer_bytes, layer.data(), layer_bytes);
    }
    return out;
}

std::optional<music_bed> decode_bed(std::string_view bytes, const std::string& key) {
    const std::string head = header(key);
    // The exact size, checked first, keeps the copies below within `bytes`.
    if (bytes.size() != head.size() + bed_layer_count * layer_bytes ||
        bytes.substr(0, head.size()) != head)
        return std::nullopt;
    music_bed bed;
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        bed.layers[l].resize(bed_loop_frames);
        std::memcpy(bed.layers[l].data(), bytes.data() + head.size() + l * layer_bytes,
                    layer_bytes);
    }
    return bed;
}

music_bed cached_bed(const std::optional<fs::path>& folder, const std::string& key,
                     const std::function<music_bed()>& make) {
    if (!folder) return make();
    const fs::path file = *folder / bed_cache_name;
    const std::size_t whole = header(key).size() + bed_layer_count * layer_bytes;
    if (auto text = read_bounded_file(file, whole, "the music cache"))
        if (auto kept = decode_bed(*text, key)) return std::move(*kept);
    music_bed bed = make();
    // Written beside and then put in place, so another game starting meanwhile reads either
    // the old copy or the whole new one.
    if (!make_private_folder(*folder)) return bed;
    // The process id gives each running game its own temporary file, and the shared folder lets
    // the rename stay within one filesystem.
    const fs::path beside = *folder / (std::string(bed_cache_name) + "." +
                                       std::to_string(static_cast<long>(::getpid())));
    auto out = output_file::open(beside);
    if (!out) return bed;
    out->write(encode_bed(bed, key));
    if (!out->finish()) return bed;
    std::error_code ec;
    fs::rename(beside, file, ec);
    if (ec) fs::remove(beside, ec);
    return bed;
}

} // namespace gyre
